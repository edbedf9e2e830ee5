#pragma once

#include <QPixmap>
#include <QWidget>

namespace lumiqo {

// A picture control: shows its picture stretched to fill the box, or at its
// natural size with the box taking the picture's size. Raises clicked().
class Picture : public QWidget {
    Q_OBJECT

public:
    enum class Fit { Stretch, Natural };

    Picture(const QString& resource, Fit fit, QWidget* parent);

    const QPixmap& Pixmap() const { return pixmap_; }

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
