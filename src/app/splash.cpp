#include "splash.h"

#include "filerule.h"
#include "soundeffectspeaker.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

Splash::Splash(const QString &picturePath, const QString &soundPath)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(pictureFrom(picturePath))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(picture_.size());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->geometry().center());
        move(place.topLeft());
    }
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(CloseAfterMs);
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
    closeTimer_.start();

    // The sound belongs to the splash and ends with it at the latest; the speaker's watchdog
    // covers a machine without an audio device, which never reports the end of a sound.
    if (QFileInfo::exists(soundPath)) {
        sound_ = new SoundEffectSpeaker(nullptr, this);
        sound_->setMaxFileBytes(MaxSoundBytes);
        sound_->play({QFile::encodeName(soundPath)});
    }
}

Splash::~Splash() = default;

QImage Splash::pictureFrom(const QString &path)
{
    // By the rule for files: a FIFO in its place must not hold the start-up.
    const filerule::Read read = filerule::read(path, PictureFile);
    QImage picture = read.ok() ? QImage::fromData(read.bytes, "BMP") : QImage();
    if (picture.isNull())
        picture.load(QStringLiteral(":/splash.png"));
    return picture;
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void Splash::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        close();
}
