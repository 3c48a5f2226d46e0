#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the brand picture comes from: the one built into the program, else
// design/brand/brand.png under the working directory; empty when neither can be read.
// Looked up once per process.
class BrandImage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl source READ source CONSTANT)

public:
    using QObject::QObject;
    static QUrl source();
};
