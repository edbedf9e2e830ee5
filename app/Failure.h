#pragma once

#include <QString>

#include <stdexcept>

namespace lumiqo {

// A failure that no handler catches: it carries the number and description
// that the report shows before the application ends.
class Failure : public std::runtime_error {
public:
    Failure(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }

    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

}  // namespace lumiqo
