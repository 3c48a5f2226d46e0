#include "FirstFrameReport.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

// The floor: a bare Qt Quick window that shows one text.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 432; height: 562; visible: true\n"
                      "  Text { anchors.centerIn: parent; text: \"tuvelle\" } }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window)
        return 1;
    reportFirstFrame(*window);
    return app.exec();
}
