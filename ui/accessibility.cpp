// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include "core/disabled_window.h"
#include "ui/form1.h"
#include "ui/population_chart.h"
#include "ui/shape.h"
#include "ui/spin_edit.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// A disabled main window keeps its controls enabled in Qt's sense.
bool takesInput(const QWidget* widget)
{
    return widget->isEnabled() && isWindowEnabled(widget->window());
}

// A control tells assistive technology that it takes no input while its
// window is disabled, though it keeps its look.
class ControlAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = !takesInput(widget());
        return state;
    }
};

class SpinEditAccessible final : public ControlAccessible,
                                 public QAccessibleValueInterface,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit SpinEditAccessible(SpinEdit* edit) : ControlAccessible(edit, QAccessible::SpinBox)
    {
        // Typing, stepping and clamping all change the value through the text.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            QAccessibleValueChangeEvent event(edit, edit->value());
            QAccessible::updateAccessibility(&event);
        });
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        const QString text = QAccessibleWidget::text(t);
        // A label's caption may begin with a blank.
        if (t == QAccessible::Name)
            return text.trimmed();
        // What a sighted user learns by stepping through the values.
        if (t == QAccessible::Description && text.isEmpty())
            return QStringLiteral("от %1 до %2, шаг %3")
                .arg(edit()->minValue())
                .arg(edit()->maxValue())
                .arg(edit()->increment());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = ControlAccessible::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    // Actions: Up and Down as the keys step. No key binding: the keys are no
    // shortcuts.
    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (!takesInput(edit()))
            return;
        if (action == increaseAction())
            edit()->stepUp();
        else if (action == decreaseAction())
            edit()->stepDown();
        else
            QAccessibleWidget::doAction(action);
    }

    // Value: what the text reads as, and the box's range and step.
    QVariant currentValue() const override { return edit()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        const double wanted = value.toDouble();
        if (!takesInput(edit()) || edit()->isReadOnly() || !std::isfinite(wanted))
            return;
        // min before max, as a step takes them.
        const double clamped = std::max(std::min(wanted, double(edit()->maxValue())), double(edit()->minValue()));
        edit()->setValue(int(std::lround(clamped)));
    }
    QVariant maximumValue() const override { return edit()->maxValue(); }
    QVariant minimumValue() const override { return edit()->minValue(); }
    QVariant minimumStepSize() const override { return edit()->increment(); }

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        // The caret's place fixes where the text starts, scrolled or not; Qt
        // centres its caret rectangle on the caret.
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretX = caret.left() + caret.width() / 2;
        const int textLeft = caretX - metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
        const QRect local(textLeft + metrics.horizontalAdvance(text.left(offset)), caret.y(),
                          metrics.horizontalAdvance(text.at(offset)), caret.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    // The end of the text (where the caret stands after typing; -1 by
    // convention) is a valid offset, yet Qt 6.4's default loops there forever
    // for a word or a sentence. As later Qt answers: no item begins there.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        const int length = characterCount();
        if (length > 0 && (offset == length || offset == -1)) {
            *startOffset = *endOffset = length;
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }
    // One run without attributes over the whole text, the end included.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int length = characterCount();
        const bool onText = offset >= 0 && offset <= length;
        *startOffset = onText ? 0 : -1;
        *endOffset = onText ? length : -1;
        return {};
    }

    // Editable text: what an assistive tool writes goes in like pasted text.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // Offsets off the text would leave the old selection to be replaced.
        if (!takesInput(edit()) || edit()->isReadOnly() || startOffset < 0 || startOffset > endOffset
            || endOffset > characterCount())
            return;
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text);
    }

private:
    SpinEdit* edit() const { return static_cast<SpinEdit*>(widget()); }
};

// A click moves the focus to the button before the run reads the boxes, so
// that the box being left pulls its number into range; the press does the same.
class StartButtonAccessible final : public ControlAccessible {
public:
    explicit StartButtonAccessible(QPushButton* button) : ControlAccessible(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = ControlAccessible::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!takesInput(button()))
            return;
        button()->setFocus(Qt::OtherFocusReason);
        // Later, from the event loop: the caller hears back at once, not after
        // the run and any error box.
        button()->animateClick();
    }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

// The outcome of the latest run as a notification: Qt 6.4 reports a changed
// description without the new text, which Orca cannot present, while a
// notification that shows is spoken. A child of the chart, with no widget.
class RunNoticeAccessible final : public QAccessibleInterface {
public:
    explicit RunNoticeAccessible(QWidget* chart) : m_chart(chart) {}

    bool isValid() const override { return !m_chart.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_chart ? m_chart->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_chart); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!m_chart)
            return {};
        switch (t) {
        case QAccessible::Name:
            return QStringLiteral("Итог опыта");
        case QAccessible::Description:
            return m_chart->accessibleDescription();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_chart ? QRect(m_chart->mapToGlobal(QPoint(0, 0)), m_chart->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> m_chart;
};

class ChartAccessible final : public ControlAccessible {
public:
    explicit ChartAccessible(QWidget* chart)
        : ControlAccessible(chart, QAccessible::Chart),
          m_notice(QAccessible::registerAccessibleInterface(new RunNoticeAccessible(chart)))
    {
    }
    ~ChartAccessible() override { QAccessible::deleteAccessibleInterface(m_notice); }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::accessibleInterface(m_notice) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == QAccessible::accessibleInterface(m_notice) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return rect().contains(x, y) ? child(0) : nullptr;
    }

private:
    QAccessible::Id m_notice;
};

// Whether the factory is asked about this class of the widget's hierarchy.
bool isClass(const QString& className, const QMetaObject& type)
{
    return className == QLatin1String(type.className());
}

// Consulted for each class of a widget's hierarchy, most derived first, before
// Qt's own factory.
QAccessibleInterface* createInterface(const QString& className, QObject* object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (isClass(className, SpinEdit::staticMetaObject))
        return new SpinEditAccessible(static_cast<SpinEdit*>(widget));
    if (isClass(className, PopulationChart::staticMetaObject))
        return new ChartAccessible(widget);
    if (isClass(className, Shape::staticMetaObject))
        return new ControlAccessible(widget, QAccessible::Graphic);
    if (isClass(className, QFrame::staticMetaObject))
        return new ControlAccessible(widget, QAccessible::Pane);
    // The message boxes' buttons keep Qt's interface.
    if (isClass(className, QPushButton::staticMetaObject) && qobject_cast<TForm1*>(widget->window()))
        return new StartButtonAccessible(static_cast<QPushButton*>(widget));
    if (isClass(className, QWidget::staticMetaObject) && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// A box entered by Tab has its whole text selected, and the box left loses
// its selection, before Qt tells of the new focus: a screen reader would speak
// both selections ahead of the box itself. A box's selection is told only
// while the box holds the focus, and not as it takes it; the box is announced
// with its value.
bool isFocusNoise(const QAccessibleEvent* event)
{
    const auto* edit = qobject_cast<const SpinEdit*>(event->object());
    return event->type() == QAccessible::TextSelectionChanged && edit != nullptr
           && (!edit->hasFocus() || edit->takingFocus());
}

void tellUpdate(QAccessibleEvent* event)
{
    if (isFocusNoise(event))
        return;
    // Qt hands an event to the platform's bridge only while no handler is
    // installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(tellUpdate);
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(createInterface);
    QAccessible::installUpdateHandler(tellUpdate);
}
