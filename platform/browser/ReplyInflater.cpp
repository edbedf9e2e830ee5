#include "platform/browser/ReplyInflater.h"

#include <QList>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace lumiqo {
namespace {

// What inflate writes at a time: the body passes its cap by at most this.
constexpr qsizetype kChunk = 64 * 1024;

// zlib's window bits for each wrapper.
constexpr int kZlibWrapped = MAX_WBITS;
constexpr int kRaw = -MAX_WBITS;
constexpr int kGzipOnly = MAX_WBITS + 16;

// A zlib header: deflate with a window zlib takes, and the check bits right.
bool StartsZlibWrapped(unsigned char cmf, unsigned char flg)
{
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

}  // namespace

struct ReplyInflater::Stream {
    z_stream z{};
    explicit Stream(int windowBits, bool& ok) { ok = inflateInit2(&z, windowBits) == Z_OK; }
    ~Stream() { inflateEnd(&z); }
};

ReplyInflater::ReplyInflater(const QByteArray& contentEncoding, qint64 cap) : cap_(cap)
{
    // Codings laid one over another are not undone: refused, as is any
    // coding but these.
    int codings = 0;
    for (const QByteArray& part : contentEncoding.split(',')) {
        const QByteArray name = part.trimmed().toLower();
        if (name.isEmpty() || name == "identity")
            continue;
        ++codings;
        if (name == "gzip" || name == "x-gzip")
            coding_ = Coding::Gzip;
        else if (name == "deflate")
            coding_ = Coding::Deflate;
        else
            codings = 2;
    }
    if (codings > 1)
        Fail(State::Unreadable);
}

ReplyInflater::~ReplyInflater() = default;

void ReplyInflater::Fail(State state)
{
    state_ = state;
    body_ = QByteArray();
    head_ = QByteArray();
    stream_.reset();
}

bool ReplyInflater::Append(const char* data, qsizetype size)
{
    if (body_.size() + size > cap_) {
        Fail(State::TooLarge);
        return false;
    }
    body_.append(data, size);
    return true;
}

bool ReplyInflater::Add(const QByteArray& bytes)
{
    if (state_ != State::Reading)
        return false;
    if (coding_ == Coding::Identity)
        return Append(bytes.constData(), bytes.size());
    if (ended_ || bytes.isEmpty())
        return true;  // what follows the end of the stream is no part of it
    if (!stream_) {
        int windowBits = kGzipOnly;
        if (coding_ == Coding::Deflate) {
            head_ += bytes;
            if (head_.size() < 2)
                return true;
            windowBits = StartsZlibWrapped(uchar(head_[0]), uchar(head_[1])) ? kZlibWrapped : kRaw;
        }
        bool ok = false;
        stream_ = std::make_unique<Stream>(windowBits, ok);
        if (!ok) {
            Fail(State::Unreadable);
            return false;
        }
        if (coding_ == Coding::Deflate) {
            const QByteArray head = std::exchange(head_, QByteArray());
            return Inflate(head.constData(), head.size());
        }
    }
    return Inflate(bytes.constData(), bytes.size());
}

bool ReplyInflater::Inflate(const char* data, qsizetype size)
{
    z_stream& z = stream_->z;
    char out[kChunk];
    while (size > 0 && !ended_) {
        const auto take = uInt(std::min<qsizetype>(size, std::numeric_limits<uInt>::max()));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = take;
        // Until inflate has taken all this input and has no more to give.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = uInt(kChunk);
            const int result = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR: no progress was possible, which with input left
            // would never end.
            const bool stuck = result == Z_BUF_ERROR && z.avail_in > 0 && z.avail_out > 0;
            if ((result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) || stuck) {
                Fail(State::Unreadable);
                return false;
            }
            if (!Append(out, kChunk - qsizetype(z.avail_out)))
                return false;
            if (result == Z_STREAM_END) {
                ended_ = true;
                break;
            }
        } while (z.avail_in > 0 || z.avail_out == 0);
        data += take;
        size -= take;
    }
    return true;
}

bool ReplyInflater::Finish()
{
    if (state_ != State::Reading)
        return false;
    // No body at all is an empty body, however it was said to be coded.
    const bool whole = coding_ == Coding::Identity || ended_ || (!stream_ && head_.isEmpty());
    if (!whole)
        Fail(State::Unreadable);
    return whole;
}

}  // namespace lumiqo
