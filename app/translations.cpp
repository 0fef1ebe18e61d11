#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "game/text_translation.h"

namespace kov {

namespace {

// lupdate files the texts marked with UiText under their namespace.
constexpr const char* kTextContext = "kov";

std::string TranslateGameText(const char* pszSource, const char* pszNote)
{
    return QCoreApplication::translate(kTextContext, pszSource, pszNote).toStdString();
}

} // namespace

bool PrefersJapanese(const QLocale& locale)
{
    // uiLanguages follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG in the order
    // the desktop gives them; the first is the one the player reads best.
    const QStringList languages = locale.uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Japanese;
}

void InstallTranslations(const QLocale& locale)
{
    static QTranslator s_english;
    static QTranslator s_qtJapanese;
    QCoreApplication::removeTranslator(&s_english);
    QCoreApplication::removeTranslator(&s_qtJapanese);
    SetTextTranslator(TranslateGameText);
    if (PrefersJapanese(locale)) {
        // Qt's own texts, the message boxes' standard buttons among them,
        // come from Qt's translations; a system without them shows Qt's
        // English there rather than refusing to start.
        if (s_qtJapanese.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&s_qtJapanese);
        return;
    }
    // The translation is built into the program; should it be missing, the
    // game stays in its own language rather than refusing to start.
    if (s_english.load(QStringLiteral(":/i18n/kovarine_en.qm")))
        QCoreApplication::installTranslator(&s_english);
}

} // namespace kov
