#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the brand picture comes from: the one built into the program, else
// design/brand/brand.png under the working directory; none when neither exists. Looked up
// once per process. QML shows it through BrandImageProvider ("image://brand/mark"): an
// Image reading a file of its own would load every image format plugin first.
class BrandImage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl source READ source CONSTANT)

public:
    using QObject::QObject;
    // The picture's URL for QML, empty when there is none.
    static QUrl source();
    // The picture's file (":/…" when built in), empty when there is none.
    static QString path();
    // The file to read for a picture that fits `requested`: the built-in small copy when it
    // is large enough (the brand bar's mark decodes a twelfth of the pixels), else `path()`.
    static QString pathFor(const QSize &requested);
};
