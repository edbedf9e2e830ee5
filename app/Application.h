#pragma once

#include <QApplication>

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

    QString userStyleSheet_;
};

}  // namespace lumiqo
