// The floor of the start-up benchmark: the least a Qt Widgets program does to
// show a window with Chinese text.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QString::fromUtf8("欢迎使用"));
    label.resize(400, 300);
    label.show();
    return app.exec();
}
