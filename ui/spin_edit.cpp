#include "ui/spin_edit.h"

#include "model/parameter_set.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 100;

std::string_view utf8View(const QByteArray& utf8)
{
    return std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

bool isAcceptedCharacter(const QString& text)
{
    if (text == QLocale::system().decimalPoint())
        return true;
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

// A key that would insert text; control characters and shortcuts are editing
// commands that the line edit handles itself.
bool isTyping(const QKeyEvent* event)
{
    const QString text = event->text();
    const auto commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !text.isEmpty() && text.front().isPrint() && !(event->modifiers() & commandModifiers);
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QLineEdit(parent)
{
    // Numbers only: an input method would bypass the typing filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Keeps the text clear of the arrows, and starts it 1 px nearer the frame
    // than QLineEdit would, so that "10000" fits the 49-px boxes unscrolled.
    setTextMargins(-1, 0, ArrowWidth - 3, 0);
    setMouseTracking(true);
    m_repeatTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repeatTimer, &QTimer::timeout, this, &SpinEdit::repeatStep);
}

int SpinEdit::value() const
{
    return ReadWholeNumber(utf8View(text().toUtf8()), m_minValue);
}

void SpinEdit::setValue(int value)
{
    setText(QString::number(value));
}

QRect SpinEdit::upArrowRect() const
{
    return arrowRect(Arrow::Up);
}

QRect SpinEdit::downArrowRect() const
{
    return arrowRect(Arrow::Down);
}

QRect SpinEdit::arrowRect(Arrow arrow) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int inner = height() - 2 * frame;
    const int upper = inner / 2;
    const int left = width() - frame - ArrowWidth;
    switch (arrow) {
    case Arrow::Up:
        return QRect(left, frame, ArrowWidth, upper);
    case Arrow::Down:
        return QRect(left, frame + upper, ArrowWidth, inner - upper);
    case Arrow::None:
        break;
    }
    return {};
}

SpinEdit::Arrow SpinEdit::arrowAt(const QPoint& pos) const
{
    if (arrowRect(Arrow::Up).contains(pos))
        return Arrow::Up;
    if (arrowRect(Arrow::Down).contains(pos))
        return Arrow::Down;
    return Arrow::None;
}

void SpinEdit::step(Arrow arrow)
{
    const std::int64_t delta = arrow == Arrow::Up ? m_increment : -std::int64_t{m_increment};
    const std::int64_t next = std::int64_t{value()} + delta;
    // min before max: a range set upside down still yields a number.
    setText(QString::number(std::max<std::int64_t>(std::min<std::int64_t>(next, m_maxValue), m_minValue)));
}

void SpinEdit::clampToRange()
{
    const auto number = TryReadWholeNumber(utf8View(text().toUtf8()));
    if (!number)
        return;
    if (*number > m_maxValue)
        setText(QString::number(m_maxValue));
    else if (*number < m_minValue)
        setText(QString::number(m_minValue));
}

void SpinEdit::refuseKey(QKeyEvent* event)
{
    event->accept();
    QApplication::beep();
    emit keyRefused();
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        step(Arrow::Up);
        event->accept();
        return;
    case Qt::Key_Down:
        step(Arrow::Down);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        refuseKey(event);
        return;
    default:
        break;
    }
    if (isTyping(event) && !isAcceptedCharacter(event->text())) {
        refuseKey(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Switching to another window or opening a menu does not leave the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        clampToRange();
    QLineEdit::focusOutEvent(event);
}

void SpinEdit::mousePressEvent(QMouseEvent* event)
{
    const Arrow arrow = arrowAt(event->position().toPoint());
    if (arrow == Arrow::None) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    m_buttonsPressedOnArrows |= event->button();
    if (event->button() == Qt::LeftButton)
        pressArrow(arrow);
}

void SpinEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick double click on an arrow is one more step.
    if (arrowAt(event->position().toPoint()) != Arrow::None)
        mousePressEvent(event);
    else
        QLineEdit::mouseDoubleClickEvent(event);
}

void SpinEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressedArrow != Arrow::None) {
        const bool onArrow = arrowRect(m_pressedArrow).contains(pos);
        if (onArrow != m_pointerOnPressedArrow) {
            m_pointerOnPressedArrow = onArrow;
            update(arrowRect(m_pressedArrow));
        }
        event->accept();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        setCursor(arrowAt(pos) != Arrow::None ? Qt::ArrowCursor : Qt::IBeamCursor);
    QLineEdit::mouseMoveEvent(event);
}

void SpinEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A press on the arrows never reaches the line edit, nor does its release
    // (a middle release would paste).
    if (!(m_buttonsPressedOnArrows & event->button())) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_buttonsPressedOnArrows &= ~event->button();
    if (event->button() != Qt::LeftButton || m_pressedArrow == Arrow::None)
        return;
    const Arrow arrow = m_pressedArrow;
    const bool onArrow = arrowRect(arrow).contains(event->position().toPoint());
    releaseArrow();
    if (onArrow)
        step(arrow);
}

void SpinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The text's menu; the arrow buttons have none.
    if (event->reason() == QContextMenuEvent::Mouse && arrowAt(event->pos()) != Arrow::None) {
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

void SpinEdit::pressArrow(Arrow arrow)
{
    m_pressedArrow = arrow;
    m_pointerOnPressedArrow = true;
    m_repeatTimer.start(FirstRepeatMs);
    update(arrowRect(arrow));
}

void SpinEdit::releaseArrow()
{
    if (m_pressedArrow == Arrow::None)
        return;
    m_repeatTimer.stop();
    update(arrowRect(m_pressedArrow));
    m_pressedArrow = Arrow::None;
    m_pointerOnPressedArrow = false;
    m_buttonsPressedOnArrows &= ~Qt::LeftButton;
}

void SpinEdit::repeatStep()
{
    if (m_repeatTimer.interval() != RepeatMs)
        m_repeatTimer.setInterval(RepeatMs);
    if (m_pointerOnPressedArrow)
        step(m_pressedArrow);
}

void SpinEdit::changeEvent(QEvent* event)
{
    // A disabled box gets no release: the held arrow must not keep stepping.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        releaseArrow();
    QLineEdit::changeEvent(event);
}

void SpinEdit::hideEvent(QHideEvent* event)
{
    releaseArrow();
    QLineEdit::hideEvent(event);
}

void SpinEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    drawArrow(painter, Arrow::Up);
    drawArrow(painter, Arrow::Down);
}

void SpinEdit::drawArrow(QPainter& painter, Arrow arrow) const
{
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = arrowRect(arrow);
    button.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    const bool sunken = arrow == m_pressedArrow && m_pointerOnPressedArrow;
    button.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);

    QStyleOption indicator = button;
    indicator.rect = button.rect.adjusted(3, 2, -3, -2);
    if (sunken)
        indicator.rect.translate(1, 1);
    style()->drawPrimitive(arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &indicator, &painter, this);
}
