#pragma once
// The start-up splash: a captionless, topmost picture centred on the screen that closes at a click
// or after 5 seconds, with its sound played once. Created and shown by the application object.
#include "filerule.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class SoundEffectSpeaker;

class Splash : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CloseAfterMs = 5000;
    // About 20 seconds of CD-quality sound, far longer than the splash stays.
    static constexpr qint64 MaxSoundBytes = 4 * 1024 * 1024;
    // A full-screen bitmap at 32 bits has some 8 MB; the splash is a small picture.
    static constexpr filerule::Kind PictureFile{"a splash picture", 16 * filerule::MiB};

    // Picture and sound are looked for under these names; a picture that cannot be read is
    // replaced by the built-in one, a sound that cannot be opened leaves the splash silent.
    Splash(const QString &picturePath, const QString &soundPath);
    ~Splash() override;

    // The picture from the file, or the built-in picture when the file is missing or unreadable.
    static QImage pictureFrom(const QString &path);

    const QImage &picture() const { return picture_; }
    bool hasSound() const { return sound_ != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage picture_;
    QTimer closeTimer_;
    SoundEffectSpeaker *sound_ = nullptr;
};
