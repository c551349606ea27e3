// The window's language: Japanese (its own) for a Japanese desktop or the C locale, English for
// any other; the list menu's choice overriding it at once; and no Japanese left in the English
// window.
#include "offscreen_test_main.hpp"
#include "ui_language.hpp"
#include "window_harness.hpp"
#include "window_texts.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTreeView>

using zelk::app::UiLanguage;
using zelk::app::UiLanguageChoice;
using zelktest::WindowHarness;

Q_DECLARE_METATYPE(UiLanguageChoice)
Q_DECLARE_METATYPE(UiLanguage)

namespace {

bool hasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

// Every readable text of the window's widgets, actions and menus, each with where it was found.
QStringList japaneseTexts(QWidget* root) {
    QStringList found;
    const auto check = [&found](const QObject* where, const QString& what, const QString& text) {
        if (hasJapanese(text)) {
            found << where->objectName() + QLatin1Char(' ') + what + QStringLiteral(": ") + text;
        }
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets << root;
    for (QWidget* widget : widgets) {
        check(widget, QStringLiteral("tooltip"), widget->toolTip());
        check(widget, QStringLiteral("accessible name"), widget->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            check(widget, QStringLiteral("text"), label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            check(widget, QStringLiteral("text"), button->text());
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            check(widget, QStringLiteral("title"), box->title());
        } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
            check(widget, QStringLiteral("title"), menu->title());
        }
        if (widget->isWindow()) {
            check(widget, QStringLiteral("window title"), widget->windowTitle());
        }
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        check(action, QStringLiteral("action"), action->text());
    }
    return found;
}

QStringList headings(QTreeView* list) {
    QStringList texts;
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        texts << list->model()->headerData(column, Qt::Horizontal).toString();
    }
    return texts;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { zelk::app::applyUiLanguage(UiLanguageChoice::Automatic); }

    void desktopLanguageDecides_data() {
        QTest::addColumn<UiLanguageChoice>("choice");
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<UiLanguage>("expected");
        const auto automatic = UiLanguageChoice::Automatic;
        QTest::newRow("C") << automatic << QStringList{"C"} << UiLanguage::Japanese;
        QTest::newRow("none") << automatic << QStringList{} << UiLanguage::Japanese;
        QTest::newRow("ja") << automatic << QStringList{"ja"} << UiLanguage::Japanese;
        QTest::newRow("ja-JP") << automatic << QStringList{"ja-JP", "ja"} << UiLanguage::Japanese;
        QTest::newRow("en-US") << automatic << QStringList{"en-US", "en"} << UiLanguage::English;
        QTest::newRow("de-DE") << automatic << QStringList{"de-DE", "de"} << UiLanguage::English;
        QTest::newRow("fr first, ja second")
            << automatic << QStringList{"fr", "ja"} << UiLanguage::English;
        QTest::newRow("chosen Japanese on English")
            << UiLanguageChoice::Japanese << QStringList{"en-US"} << UiLanguage::Japanese;
        QTest::newRow("chosen English on C")
            << UiLanguageChoice::English << QStringList{"C"} << UiLanguage::English;
    }
    void desktopLanguageDecides() {
        QFETCH(UiLanguageChoice, choice);
        QFETCH(QStringList, desktop);
        QFETCH(UiLanguage, expected);
        QCOMPARE(zelk::app::resolveUiLanguage(choice, desktop), expected);
    }

    void choiceIsKeptInTheSettings() {
        for (UiLanguageChoice choice :
             {UiLanguageChoice::English, UiLanguageChoice::Japanese, UiLanguageChoice::Automatic}) {
            zelk::app::storeUiLanguageChoice(choice);
            QCOMPARE(zelk::app::storedUiLanguageChoice(), choice);
        }
    }

    void englishWindowHasNoJapanese() {
        zelk::app::applyUiLanguage(UiLanguageChoice::English);
        WindowHarness harness;
        harness.dropSines({24000, 48000});
        const QStringList found = japaneseTexts(&harness.window());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        for (const QString& heading : headings(harness->tv)) {
            QVERIFY2(!hasJapanese(heading), qPrintable(heading));
        }
        QCOMPARE(harness->message_label->text(), QStringLiteral("Files added."));
    }

    // Run by ctest under C.UTF-8 and again under German (test_window_language_de): the choice
    // left Automatic, the desktop's language decides.
    void automaticFollowsTheDesktop() {
        zelk::app::applyUiLanguage(UiLanguageChoice::Automatic);
        WindowHarness harness;
        harness.dropSines({24000});
        const QString first = QLocale::system().uiLanguages().value(0);
        if (first == QLatin1String("C")) {
            QCOMPARE(harness->title_label->text(),
                     QString::fromUtf8(static_cast<const char*>(zelk::app::texts::kTitle)));
            QCOMPARE(harness->message_label->text(), QStringLiteral("ファイルを追加しました。"));
        } else {
            QVERIFY2(!first.startsWith(QLatin1String("ja")), qPrintable(first));
            const QStringList found = japaneseTexts(&harness.window());
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
            QCOMPARE(harness->message_label->text(), QStringLiteral("Files added."));
        }
    }

    void switchingRelabelsAnOpenWindow() {
        WindowHarness harness;
        QCOMPARE(harness->title_label->text(),
                 QString::fromUtf8(static_cast<const char*>(zelk::app::texts::kTitle)));
        const QStringList japaneseHeadings = headings(harness->tv);

        QMenu* languages = harness->rmenu->findChild<QMenu*>(QStringLiteral("rmenu_language"));
        QVERIFY(languages != nullptr);
        QCOMPARE(languages->actions().size(), 3);
        languages->actions().at(2)->trigger();
        QCOMPARE(zelk::app::storedUiLanguageChoice(), UiLanguageChoice::English);
        // Qt posts the LanguageChange event; the window relabels itself when it arrives.
        QTRY_COMPARE(harness->l_frame_exp->title(), QStringLiteral("Usage"));
        QVERIFY(!hasJapanese(harness->title_label->text()));
        QVERIFY(!hasJapanese(harness->rest_sec_label->text()));
        QVERIFY(!hasJapanese(harness->front_mes_label->text()));
        QVERIFY(!hasJapanese(harness->chkbox_isApplyGain->toolTip()));
        QVERIFY(!hasJapanese(headings(harness->tv).join(QString())));
        QCOMPARE(languages->title(), QStringLiteral("Language"));

        languages->actions().at(1)->trigger();
        QTRY_COMPARE(harness->title_label->text(),
                     QString::fromUtf8(static_cast<const char*>(zelk::app::texts::kTitle)));
        QCOMPARE(harness->l_frame_exp->title(), QStringLiteral("使い方"));
        QCOMPARE(headings(harness->tv), japaneseHeadings);
        languages->actions().at(0)->trigger();
    }
};

ZELK_WINDOW_TEST_MAIN(LanguageTest)
#include "test_window_language.moc"
