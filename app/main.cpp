#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quorvia"));
    window.setLayoutDirection(Qt::RightToLeft);
    window.show();
    return app.exec();
}
