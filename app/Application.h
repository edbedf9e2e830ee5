#pragma once

#include <QApplication>

namespace lumiqo {

// The event-loop boundary: a failure that escapes a handler is reported with
// its number and description, and then the application ends.
class Application : public QApplication {
    Q_OBJECT

public:
    static constexpr int kFailureExitCode = 3;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the failure report and ends the application.
    static void Fail(int number, const QString& description);
};

}  // namespace lumiqo
