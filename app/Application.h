#pragma once

#include <QApplication>
#include <QPalette>

namespace lumiqo {

// The event-loop boundary: an exception that escapes a handler from a library
// (out of memory, say) is reported as a failure, and then the application ends.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    // The frames' rules for the current palette, then the user's sheet.
    void ApplyStyleSheet();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // A dark palette while the desktop's scheme is dark and its theme's
    // palette light; the theme's again when the scheme turns light.
    void FollowColorScheme();

    QPalette darkPalette_;
#endif

    QString userStyleSheet_;
};

}  // namespace lumiqo
