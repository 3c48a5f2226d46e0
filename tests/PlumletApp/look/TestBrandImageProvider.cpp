#include "look/BrandImage.h"
#include "look/BrandImageProvider.h"

#include <QGuiApplication>
#include <QTest>

class TestBrandImageProvider : public QObject {
    Q_OBJECT

private slots:
    void theBuiltInPictureIsShownThroughTheProvider()
    {
        QCOMPARE(BrandImage::path(), QStringLiteral(":/brand/brand.png"));
        QCOMPARE(BrandImage::source(), QUrl(QStringLiteral("image://brand/mark")));
    }

    void readsThePictureAtTheSizeAskedFor_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("no size asked: as drawn") << QSize() << QSize(256, 256);
        QTest::newRow("the brand bar's mark") << QSize(80, 80) << QSize(80, 80);
        QTest::newRow("proportions kept") << QSize(40, 100) << QSize(40, 40);
        QTest::newRow("larger than drawn") << QSize(512, 512) << QSize(512, 512);
    }

    void readsThePictureAtTheSizeAskedFor()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        BrandImageProvider provider;
        QSize reported;
        const QImage image = provider.requestImage(QStringLiteral("mark"), &reported, requested);
        QCOMPARE(image.size(), expected);
        QCOMPARE(reported, expected);
        QImage reference(BrandImage::path());
        if (requested.isValid())
            reference = reference.scaled(expected, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The same picture: its centre pixel matches a plain read of the file.
        const QPoint centre(expected.width() / 2, expected.height() / 2);
        QCOMPARE(image.pixelColor(centre).name(QColor::HexArgb), reference.pixelColor(centre).name(QColor::HexArgb));
    }
};

QTEST_MAIN(TestBrandImageProvider)
#include "TestBrandImageProvider.moc"
