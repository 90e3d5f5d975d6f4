// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

#if QT_CONFIG(fontconfig)
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

namespace {

// The family with Arial's metrics: Windows has Arial itself, elsewhere its
// metric twin comes with a package.
struct DesignedFamily {
    QString name;
    const char* missingHint;
};

DesignedFamily designedFamily()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("Arial"), "Arial is missing"};
#else
    return {QStringLiteral("Liberation Sans"), "Liberation Sans is missing (install the package fonts-liberation)"};
#endif
}

// The family in place of one the windows name.
QString standIn(const QString& named)
{
    if (named == QLatin1String("MS Sans Serif") || named == QLatin1String("Arial"))
        return designedFamily().name;
    return named;
}

} // namespace

void useDesignFonts()
{
    for (const QString& named : {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")})
        if (standIn(named) != named)
            QFont::insertSubstitution(named, standIn(named));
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
#ifdef Q_OS_WIN
        // Windows has an "MS Sans Serif" of other metrics (a bitmap font),
        // which Qt takes before any substitute.
        font.setFamily(standIn(font.family()));
#endif
        font.setPixelSize(size.toInt());
        widget->setFont(font);
    }
}

#if QT_CONFIG(fontconfig)
static std::jthread fontConfiguration;
#endif

void startFontConfiguration()
{
#if QT_CONFIG(fontconfig)
    fontConfiguration = std::jthread([] { FcInit(); });
#endif
}

// The windows are laid out for Liberation Sans (Arial's metrics). Without it
// (or Arial) the font matching gives another family, mostly a wider one: every font is then
// condensed until a reference line is narrower than in Liberation Sans, so
// that the captions still fit. Narrower, not as wide: where the family has no
// condensed face, Qt stretches the glyphs itself and rounds each advance, and
// a caption as wide as designed ran a pixel over.
static void condenseFallbackFont(QApplication& app)
{
    const DesignedFamily designed = designedFamily();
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
#if QT_CONFIG(fontconfig)
    if (fontConfiguration.joinable())
        fontConfiguration.join();
#endif
    condenseFallbackFont(app);
}
