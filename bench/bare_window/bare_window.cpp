// The yardstick for the program's start: a bare Qt widget window in the
// same style, a menu bar and a line of text, linked to Qt Widgets only.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    auto* text = new QLabel(QStringLiteral("A bare Qt widget window"));
    text->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(text);
    window.resize(700, 470);
    window.show();
    return QApplication::exec();
}
