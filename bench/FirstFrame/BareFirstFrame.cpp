#include "FirstFrameReport.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

// The floor: a bare Qt Quick window that shows one Latin and one Chinese and Korean line,
// so its fonts cost what the note's task texts cost.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 432; height: 562; visible: true\n"
                      "  Column { anchors.centerIn: parent\n"
                      "    Text { text: \"tuvelle\" }\n"
                      "    Text { text: \"明天下午三点开会 내일 오후 세 시 회의\" } } }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window)
        return 1;
    reportFirstFrame(*window);
    return app.exec();
}
