#pragma once

#include <QMetaMethod>
#include <QPixmap>
#include <QWidget>

namespace lumiqo {

// A picture control: shows its picture stretched to fill the box, or at its
// natural size with the box taking the picture's size. Raises Clicked().
class Picture : public QWidget {
    Q_OBJECT

public:
    enum class Fit { Stretch, Natural };

    Picture(const QString& resource, Fit fit, QWidget* parent);

    const QPixmap& Pixmap() const { return pixmap_; }
    // Whether anything answers its clicks.
    bool IsPressable() const { return isSignalConnected(QMetaMethod::fromSignal(&Picture::Clicked)); }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap pixmap_;
    QPixmap stretched_;
    Fit fit_;
};

}  // namespace lumiqo
