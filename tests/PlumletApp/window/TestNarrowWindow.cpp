/*
 * Shrinks a real window to its minimum width and measures the brand bar, once for each of twelve
 * rows: six languages, pinned and not pinned. The data slot supplies the rows. The test sets the
 * pin state before the window is made ready, resizes it, and measures only after the layout has
 * settled.
 */
#include "WindowFixture.h"

#include <QRegularExpression>
#include <QTest>

// The board at the narrowest width the window allows, in every language: the brand bar
// keeps the app's name whole beside its controls.
class TestNarrowWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theNameStaysWholeBesideTheControls_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("pinned");
        for (const char *language : {"zh-Hans", "en", "ko", "ja", "pt", "fr"}) {
            QTest::addRow("%s pinned", language) << QString::fromLatin1(language) << true;
            QTest::addRow("%s not pinned", language) << QString::fromLatin1(language) << false;
        }
    }

    void theNameStaysWholeBesideTheControls()
    {
        QFETCH(QString, language);
        QFETCH(bool, pinned);
        WindowFixture app(language);
        app.state.setPinned(pinned);
        QVERIFY(app.ready());
        app.window->resize(app.window->minimumWidth(), app.window->height());
        QTRY_COMPARE(app.window->contentItem()->width(), 320.0);
        // Qt Quick defers layout to the polish step, so sizes read while one is pending could
        // still be those of the old width.
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(app.window.get()));
        QQuickItem *name = app.find(QStringLiteral("brandName"));
        QVERIFY(name);
        QVERIFY2(!name->property("truncated").toBool(),
                 qPrintable(QStringLiteral("shown as “%1” wide %2").arg(name->property("text").toString()).arg(name->width())));
        QQuickItem *pin = app.find(QStringLiteral("pinButton"));
        const QRectF box = pin->mapRectToScene(pin->boundingRect());
        QVERIFY(box.right() <= 320);
        // Half a pixel allows for rounding: with an implicit width of 60.4, a width of 60 passes
        // and 59 fails.
        QVERIFY(pin->width() >= pin->implicitWidth() - 0.5);
    }
};

QTEST_MAIN(TestNarrowWindow)
#include "TestNarrowWindow.moc"
