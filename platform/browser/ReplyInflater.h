#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

namespace lumiqo {

// A reply's body as it arrives, undone of its Content-Encoding: gzip, deflate
// (zlib-wrapped, or raw as some servers send it) or none. The body is kept to
// a cap counted on what comes out, so a small compressed reply that inflates
// without end is stopped there: memory stays within the cap, and the time is
// linear in what was read.
class ReplyInflater {
public:
    enum class State {
        Reading,     // everything so far is good
        Unreadable,  // a coding it does not know, or a broken stream
        TooLarge,    // the body has passed the cap
    };

    ReplyInflater(const QByteArray& contentEncoding, qint64 cap);
    ~ReplyInflater();
    ReplyInflater(const ReplyInflater&) = delete;
    ReplyInflater& operator=(const ReplyInflater&) = delete;

    // Takes the next bytes as they came; returns false once the body can be
    // no document, after which nothing more is read.
    bool Add(const QByteArray& bytes);
    // The body is complete: a compressed stream that stops short of its end
    // is unreadable. Returns whether the body is whole.
    bool Finish();

    State state() const { return state_; }
    // The body as it reads, so far; empty unless the state is Reading.
    const QByteArray& body() const { return body_; }

private:
    bool Inflate(const char* data, qsizetype size);
    bool Append(const char* data, qsizetype size);
    void Fail(State state);

    enum class Coding { Identity, Gzip, Deflate };
    struct Stream;

    qint64 cap_;
    Coding coding_ = Coding::Identity;
    State state_ = State::Reading;
    QByteArray body_;
    // A deflate body's first bytes, until there are enough to tell whether
    // the zlib wrapper is there.
    QByteArray head_;
    std::unique_ptr<Stream> stream_;
    bool ended_ = false;
};

}  // namespace lumiqo
