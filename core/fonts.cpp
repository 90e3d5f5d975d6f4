// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fonts.h"

#include "core/platform.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

namespace {

// The family in place of one the windows name.
QString familyFor(const QString& named)
{
    if (named == QLatin1String("MS Sans Serif") || named == QLatin1String("Arial"))
        return designFamily().name;
    return named;
}

} // namespace

void useDesignFonts()
{
    for (const QString& named : {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")})
        if (familyFor(named) != named)
            QFont::insertSubstitution(named, familyFor(named));
}

void applyFontPixelSizes(QWidget* window)
{
    const bool familyNamed = designFamily().namedByEachWidget;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : std::as_const(widgets)) {
        const QVariant size = widget->property("fontPixelSize");
        if (!size.isValid())
            continue;
        QFont font = widget->font();
        if (familyNamed)
            font.setFamily(familyFor(font.family()));
        font.setPixelSize(size.toInt());
        widget->setFont(font);
    }
}

// The windows are laid out for Liberation Sans (Arial's metrics). Without it
// (or Arial) the font matching gives another family, mostly a wider one: every font is then
// condensed until a reference line is narrower than in Liberation Sans, so
// that the captions still fit. Narrower, not as wide: where the family has no
// condensed face, Qt stretches the glyphs itself and rounds each advance, and
// a caption as wide as designed ran a pixel over.
static void condenseFallbackFont(QApplication& app)
{
    const DesignFamily designed = designFamily();
    QFont font(designed.name);
    font.setPixelSize(11);
    const QString family = QFontInfo(font).family();
    if (family == designed.name)
        return;
    qWarning("%s; the captions use %s", designed.missingHint, qPrintable(family));
    const QString reference = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    constexpr int ReferenceWidth = 209; // in Liberation Sans at 11 pixels
    constexpr int NarrowestStretch = 50;
    int stretch = 100;
    while (stretch > NarrowestStretch && QFontMetrics(font).horizontalAdvance(reference) >= ReferenceWidth)
        font.setStretch(--stretch);
    if (stretch == 100)
        return;
    // The windows' fonts name a family and a size only, so they inherit it.
    QFont condensed = app.font();
    condensed.setStretch(stretch);
    app.setFont(condensed);
}

void setUpApplicationFonts(QApplication& app)
{
    useDesignFonts();
    awaitFontConfiguration();
    condenseFallbackFont(app);
}
