// The yardstick for the game's start-up: what any Qt program of its shape
// costs, a main window with four menus over a 632 x 434 picture. With
// --clock it repaints the game's clock rectangle every 50 ms as the game's
// clock does, the yardstick for the clock's CPU.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* szMenu : {"Game", "Level", "Sound", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(szMenu))->addAction(QStringLiteral("Item"));
    QImage image(632, 434, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    auto* pPicture = new QLabel(&window);
    pPicture->setPixmap(QPixmap::fromImage(image));
    window.setCentralWidget(pPicture);
    window.show();
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock, &QTimer::timeout, pPicture, [pPicture] { pPicture->update(484, 124, 142, 30); });
    if (QCoreApplication::arguments().contains(QStringLiteral("--clock")))
        clock.start(50);
    return QApplication::exec();
}
