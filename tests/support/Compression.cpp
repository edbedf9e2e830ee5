/*
 * Builds deflate streams in memory with zlib, behind one small wrapper around z_stream. Input goes
 * through Add in one or more pieces, and output gathers in out_, which is complete only after an
 * Add whose last is true.
 */
#include "tests/support/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace lumiqo::test {
namespace {

class Deflater {
public:
    explicit Deflater(Wrapper wrapper)
    {
        // MAX_WBITS is 15: zlib takes 15 + 16 = 31 as gzip, 15 as zlib, and -15 as no header or
        // trailer.
        const int bits = wrapper == Wrapper::Gzip ? MAX_WBITS + 16 : wrapper == Wrapper::Zlib ? MAX_WBITS : -MAX_WBITS;
        if (deflateInit2(&z_, 9, Z_DEFLATED, bits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
    }
    ~Deflater() { deflateEnd(&z_); }

    void Add(const char* data, qsizetype size, bool last)
    {
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_.avail_in = uInt(size);
        char chunk[64 * 1024];
        int result = Z_OK;
        // A filled chunk may leave more output waiting, so deflate is called again; the last piece
        // also runs on to Z_STREAM_END.
        do {
            z_.next_out = reinterpret_cast<Bytef*>(chunk);
            z_.avail_out = sizeof chunk;
            result = deflate(&z_, last ? Z_FINISH : Z_NO_FLUSH);
            out_.append(chunk, qsizetype(sizeof chunk - z_.avail_out));
        } while (z_.avail_out == 0 || (last && result != Z_STREAM_END));
    }

    QByteArray out_;

private:
    z_stream z_{};
};

}  // namespace

QByteArray Compressed(const QByteArray& bytes, Wrapper wrapper)
{
    Deflater deflater(wrapper);
    deflater.Add(bytes.constData(), bytes.size(), true);
    return deflater.out_;
}

QByteArray CompressedZeros(qint64 size, Wrapper wrapper)
{
    Deflater deflater(wrapper);
    const QByteArray zeros(1024 * 1024, '\0');
    for (qint64 left = size; left > 0;) {
        const qsizetype take = qsizetype(std::min<qint64>(left, zeros.size()));
        left -= take;
        deflater.Add(zeros.constData(), take, left == 0);
    }
    // For size 0 the loop above never runs, yet the stream must still be finished.
    if (size == 0)
        deflater.Add(nullptr, 0, true);
    return deflater.out_;
}

}  // namespace lumiqo::test
