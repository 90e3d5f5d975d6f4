// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <thread>

void useDesignFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void applyFontPixelSizes(QWidget* window)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : std::as_const(widgets)) {
        const QVariant size = widget->property("fontPixelSize");
        if (!size.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(size.toInt());
        widget->setFont(font);
    }
}

static std::jthread fontConfiguration;

void startFontConfiguration()
{
    fontConfiguration = std::jthread([] { FcInit(); });
}

// The windows are laid out for Liberation Sans (Arial's metrics). Without it
// fontconfig gives another family, mostly a wider one: every font is then
// condensed until a reference line is narrower than in Liberation Sans, so
// that the captions still fit. Narrower, not as wide: where the family has no
// condensed face, Qt stretches the glyphs itself and rounds each advance, and
// a caption as wide as designed ran a pixel over.
static void condenseFallbackFont(QApplication& app)
{
    const QString designed = QStringLiteral("Liberation Sans");
    QFont font(designed);
    font.setPixelSize(11);
    const QString family = QFontInfo(font).family();
    if (family == designed)
        return;
    qWarning("Liberation Sans is missing (install the package fonts-liberation); the captions use %s",
             qPrintable(family));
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
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    condenseFallbackFont(app);
}
