#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace lumiqo::test {

// How a deflate stream is wrapped: as gzip, as zlib, or not at all.
enum class Wrapper { Gzip, Zlib, Raw };

QByteArray Compressed(const QByteArray& bytes, Wrapper wrapper);
// A stream that inflates to `size` zero bytes, made without ever holding them.
QByteArray CompressedZeros(qint64 size, Wrapper wrapper);

}  // namespace lumiqo::test
