// Reading a player reply of the largest size the reply pane takes (32 MB),
// for the inputs that are worst for each step: many "&" before one far ";",
// fields opened and never closed, one huge path, many fields. Prints the
// slowest input's median time beside the time of decoding the same bytes as
// UTF-8 alone, the least any reading must do. Asserts nothing.
#include "core/MusicService.h"
#include "platform/browser/ReplyBrowser.h"
#include "tools/outside/Median.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumiqo;

using outside::Median;

namespace {

constexpr qsizetype kSize = ReplyBrowser::kMaxReplyBytes;

QByteArray Filled(const QByteArray& head, const QByteArray& unit, const QByteArray& tail)
{
    QByteArray body = head;
    body.reserve(kSize);
    while (body.size() + unit.size() + tail.size() <= kSize)
        body += unit;
    return body + tail;
}

template <class Step>
double MedianMs(int runs, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        step();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<QByteArray> replies = {
        Filled("<mp3path>a", "&", ";b.mp3</mp3path><mp3dl>h</mp3dl>"),
        Filled("", "<mp3path>", ""),
        Filled("<mp3path>", "a", ".mp3</mp3path><mp3dl>h</mp3dl>"),
        Filled("", "<mp3path>a/b.mp3</mp3path>", "<mp3dl>h</mp3dl>"),
        Filled("<mp3path>", "../", "x.mp3</mp3path><mp3dl>h</mp3dl>"),
        Filled("<?xml version=\"1.0\"", " encoding ", "?><a/>"),
    };
    double slowest = 0;
    double utf8 = 0;
    for (const QByteArray& body : replies) {
        const double ms = MedianMs(runs, [&] {
            const ReplyBrowser::Document document = ReplyBrowser::Decode(body, "text/xml");
            const PlayerReply reply = ReadPlayerReply(document.text.toStdU16String());
            volatile bool accepted = IsAcceptedReply(reply);
            (void)accepted;
        });
        slowest = std::max(slowest, ms);
        utf8 = std::max(utf8, MedianMs(runs, [&] {
                            volatile qsizetype size = QString::fromUtf8(body).size();
                            (void)size;
                        }));
    }
    std::printf("reply_read_32mb_ms %.1f\n", slowest);
    std::printf("reply_utf8_32mb_ms %.1f\n", utf8);
    return 0;
}
