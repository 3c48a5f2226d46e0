/*
 * Checks which file the brand picture is read from and what the image provider returns for a
 * requested size. Small requests use a ready-made 80-pixel copy and the others the full 256-pixel
 * picture, and the result must look the same either way. The size tests therefore compare a few
 * pixels with the full file scaled directly.
 */
#include "look/BrandImage.h"
#include "look/BrandImageProvider.h"

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <utility>

class TestBrandImageProvider : public QObject {
    Q_OBJECT

private slots:
    void theBuiltInPictureIsShownThroughTheProvider()
    {
        QCOMPARE(BrandImage::path(), QStringLiteral(":/brand/brand.png"));
        // In an image URL the host, brand, selects the provider, and the rest, mark, is the id
        // that requestImage() receives below.
        QCOMPARE(BrandImage::source(), QUrl(QStringLiteral("image://brand/mark")));
    }

    void aSmallMarkIsReadFromTheSmallCopy_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QString>("file");
        QTest::newRow("the brand bar's mark") << QSize(80, 80) << QStringLiteral(":/brand/brand-80.png");
        QTest::newRow("smaller") << QSize(40, 40) << QStringLiteral(":/brand/brand-80.png");
        // Both sides must be at most 80 for the small copy. One side of 81 is enough to need the
        // full picture, whatever the other side is.
        QTest::newRow("one side too large") << QSize(40, 81) << QStringLiteral(":/brand/brand.png");
        QTest::newRow("the About box's mark") << QSize(128, 128) << QStringLiteral(":/brand/brand.png");
        // A default QSize is invalid, with both sides -1. It means no size was asked for and must
        // not pass as smaller than 80.
        QTest::newRow("no size asked") << QSize() << QStringLiteral(":/brand/brand.png");
    }

    void aSmallMarkIsReadFromTheSmallCopy()
    {
        QFETCH(QSize, requested);
        QFETCH(QString, file);
        QCOMPARE(BrandImage::pathFor(requested), file);
    }

    void readsThePictureAtTheSizeAskedFor_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("no size asked: as drawn") << QSize() << QSize(256, 256);
        QTest::newRow("the brand bar's mark") << QSize(80, 80) << QSize(80, 80);
        // The picture is square, so a box of 40 by 100 is filled only up to its shorter side and
        // gives 40 by 40.
        QTest::newRow("proportions kept") << QSize(40, 100) << QSize(40, 40);
        QTest::newRow("larger than drawn") << QSize(512, 512) << QSize(512, 512);
        QTest::newRow("the About box's mark") << QSize(128, 128) << QSize(128, 128);
        QTest::newRow("smaller than the small copy") << QSize(24, 24) << QSize(24, 24);
    }

    void readsThePictureAtTheSizeAskedFor()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        BrandImageProvider provider;
        QSize reported;
        const QImage image = provider.requestImage(QStringLiteral("mark"), &reported, requested);
        QCOMPARE(image.size(), expected);
        // The size is also handed back through the pointer, and it has to agree with the image
        // returned.
        QCOMPARE(reported, expected);
        QImage reference(BrandImage::path());
        // Without a requested size the reference stays at 256 by 256, which is also the expected
        // size in that row.
        if (requested.isValid())
            reference = reference.scaled(expected, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The same picture, read from the small copy or the full one: at a few points the
        // colours match a plain read of the file scaled, within what scaling twice changes.
        for (const QPointF &at : {QPointF(0.5, 0.5), QPointF(0.3, 0.5), QPointF(0.5, 0.25), QPointF(0.05, 0.05)}) {
            // The points are fractions below 1, so they fall inside the image at any size: 0.05 of
            // 24 is 1.2, which becomes pixel 1.
            const QPoint point(int(at.x() * expected.width()), int(at.y() * expected.height()));
            const QColor shown = image.pixelColor(point);
            const QColor drawn = reference.pixelColor(point);
            // Alpha is compared along with the colours, so a lost transparency fails too. Each
            // channel may differ by up to 12 out of 255.
            for (const auto &[a, b] : {std::pair{shown.red(), drawn.red()}, std::pair{shown.green(), drawn.green()},
                                       std::pair{shown.blue(), drawn.blue()}, std::pair{shown.alpha(), drawn.alpha()}})
                QVERIFY2(std::abs(a - b) <= 12, qPrintable(QStringLiteral("%1 against %2 at %3,%4").arg(
                    shown.name(QColor::HexArgb), drawn.name(QColor::HexArgb)).arg(point.x()).arg(point.y())));
        }
    }
};

QTEST_MAIN(TestBrandImageProvider)
#include "TestBrandImageProvider.moc"
