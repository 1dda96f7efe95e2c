/*
 * Checks SseTextDecoder, which takes a server-sent event body in byte packets of any size and
 * yields the text of the JSON "t" string on each data line. decode() pushes each packet and drains
 * next() until it is empty, then calls finish() and drains once more, reporting done(). done() is
 * expected true once a [DONE] data line has been seen. One test cuts a single body at many pairs
 * of points and expects the same pieces every time; the malformed cases expect AiStreamError,
 * after only the pieces that came before the bad line.
 */
#include "core/services/ai_service.h"

#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;

using Packets = QList<QByteArray>;

namespace {

// Feeds the packets one by one, taking the pieces after each, then ends the body.
QStringList decode(const Packets& packets, bool* done = nullptr)
{
    SseTextDecoder decoder;
    QStringList pieces;
    auto drain = [&] {
        // next() gives nullopt when no complete piece is waiting, which ends the loop; an empty
        // piece is an empty QString, not nullopt, so it still counts.
        while (const std::optional<QString> piece = decoder.next())
            pieces.append(*piece);
    };
    for (const QByteArray& packet : packets) {
        decoder.push(packet);
        drain();
    }
    // finish() marks the end of the body, so a last line without a terminator is decoded only
    // here.
    decoder.finish();
    drain();
    if (done != nullptr)
        *done = decoder.done();
    return pieces;
}

// Every line terminator, a character of three bytes and one of four, an empty piece and noise lines.
const QByteArray mixedBody = "data: {\"t\":\"读书\"}\r\n"
                             "\r\n"
                             ": comment\r"
                             "data:{\"t\":\"🎉\"}\n"
                             "event: message\n"
                             "data: {\"t\":\"\"}\r"
                             "data: {\"t\":\"a\\nb\"}\r\n"
                             "data: [DONE]\n"
                             "data: {\"t\":\"after\"}\n";
// The empty "t" gives an empty QString and the JSON escape becomes a real newline; "after" comes
// past [DONE] and is dropped.
const QStringList mixedPieces {u"读书"_s, u"🎉"_s, QString(), u"a\nb"_s};

} // namespace

class TestSseTextDecoder : public QObject {
    Q_OBJECT

private slots:
    void linesBecomePieces_data()
    {
        QTest::addColumn<Packets>("packets");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("done");
        QTest::newRow("only [DONE]") << Packets {"data: [DONE]\n\n"} << QStringList {} << true;
        QTest::newRow("[DONE] right after the colon") << Packets {"data:{\"t\":\"a\"}\ndata:[DONE]\ndata:{\"t\":\"b\"}\n"}
                                                      << QStringList {u"a"_s} << true;
        QTest::newRow("[DONE] with spaces around") << Packets {"data: \t [DONE]  \ndata: {\"t\":\"b\"}\n"}
                                                   << QStringList {} << true;
        QTest::newRow("comments, event lines and blanks carry nothing")
            << Packets {": keep-alive\n\nevent: delta\nid: 7\nretry: 100\n\ndata: {\"t\":\"读\"}\n\n"}
            << QStringList {u"读"_s} << false;
        // A data line needs lower-case "data" right at the start of the line, followed directly by
        // the colon.
        QTest::newRow("only lower-case data in the first column")
            << Packets {"Data: {\"t\":\"x\"}\n data: {\"t\":\"y\"}\ndata : {\"t\":\"z\"}\n"} << QStringList {} << false;
        // Valid JSON that is not an object with a string "t" is skipped without failing.
        QTest::newRow("t that is no string, or missing, is skipped")
            << Packets {"data: {\"t\":5}\ndata: {\"x\":\"a\"}\ndata: [\"t\"]\ndata: \"t\"\ndata: null\ndata: {\"t\":\"ok\"}\n"}
            << QStringList {u"ok"_s} << false;
        QTest::newRow("an empty piece is a piece") << Packets {"data: {\"t\":\"\"}\n"} << QStringList {QString()} << false;
        QTest::newRow("last line without terminator") << Packets {"data: {\"t\":\"尾\"}"} << QStringList {u"尾"_s} << false;
        QTest::newRow("a line arrives in pieces") << Packets {"da", "ta: {\"t\"", ":\"a\"", "}", "\n"} << QStringList {u"a"_s}
                                                  << false;
        QTest::newRow("CR LF split across packets is one terminator")
            << Packets {"data: {\"t\":\"a\"}\r", "\ndata: {\"t\":\"b\"}\r", "\n"} << QStringList {u"a"_s, u"b"_s} << false;
        // A CR followed by another CR is two terminators, and the empty line between them carries
        // nothing.
        QTest::newRow("CR then CR is a blank line between") << Packets {"data: {\"t\":\"a\"}\r", "\rdata: {\"t\":\"b\"}\r"}
                                                            << QStringList {u"a"_s, u"b"_s} << false;
        // The bytes of two characters are split across three packets; a character may only be
        // decoded once all its bytes are in.
        QTest::newRow("character split between packets")
            << Packets {"data: {\"t\":\"\xe8\xaf", "\xbb\xe4", "\xb9\xa6\"}\n"} << QStringList {u"读书"_s} << false;
        // The byte-order mark stays in front of the first line, so that line does not begin with
        // "data" and is ignored.
        QTest::newRow("byte-order mark before data makes no data line")
            << Packets {"\xef\xbb\xbf" "data: {\"t\":\"a\"}\ndata: {\"t\":\"b\"}\n"} << QStringList {u"b"_s} << false;
        // The bytes after [DONE] would fail both as JSON and as UTF-8, yet nothing is thrown.
        QTest::newRow("nothing after [DONE] is looked at")
            << Packets {"data: [DONE]\n", "data: {oops}\n\xff\n"} << QStringList {} << true;
    }

    void linesBecomePieces()
    {
        QFETCH(Packets, packets);
        QFETCH(QStringList, pieces);
        QFETCH(bool, done);
        bool finished = false;
        QCOMPARE(decode(packets, &finished), pieces);
        QCOMPARE(finished, done);
    }

    void anySplitIntoPacketsGivesTheSamePieces()
    {
        // Every first cut is tried, with every seventh second cut after it, so empty packets at
        // either end are covered too.
        for (qsizetype first = 0; first <= mixedBody.size(); ++first) {
            for (qsizetype second = first; second <= mixedBody.size(); second += 7) {
                const Packets packets {mixedBody.left(first), mixedBody.mid(first, second - first), mixedBody.mid(second)};
                bool done = false;
                const QStringList pieces = decode(packets, &done);
                QVERIFY2(pieces == mixedPieces && done, qPrintable(u"split at %1 and %2"_s.arg(first).arg(second)));
            }
        }
    }

    void malformedStreamsFail_data()
    {
        QTest::addColumn<Packets>("packets");
        QTest::addColumn<QStringList>("before"); // the pieces delivered before the failure
        // The failure ends the stream, so "b" after the bad line is never delivered.
        QTest::newRow("payload not JSON") << Packets {"data: {\"t\":\"a\"}\ndata: {oops}\ndata: {\"t\":\"b\"}\n"}
                                          << QStringList {u"a"_s};
        QTest::newRow("empty payload") << Packets {"data:\n"} << QStringList {};
        QTest::newRow("two JSON values") << Packets {"data: 1, 2\n"} << QStringList {};
        QTest::newRow("invalid byte") << Packets {"data: {\"t\":\"a\"}\n", "data: {\"t\":\"\xff\"}\n"} << QStringList {u"a"_s};
        // Invalid UTF-8 fails even in a comment line.
        QTest::newRow("invalid byte in a line that carries nothing") << Packets {": \x80\n"} << QStringList {};
        QTest::newRow("overlong form") << Packets {"data: {\"t\":\"\xc0\xaf\"}\n"} << QStringList {};
        QTest::newRow("surrogate") << Packets {"data: {\"t\":\"\xed\xa0\x80\"}\n"} << QStringList {};
        QTest::newRow("beyond U+10FFFF") << Packets {"data: {\"t\":\"\xf4\x90\x80\x80\"}\n"} << QStringList {};
        QTest::newRow("body ends inside a character") << Packets {"data: {\"t\":\"a\"}\n", "data: {\"t\":\"\xe8\xaf"}
                                                      << QStringList {u"a"_s};
    }

    void malformedStreamsFail()
    {
        QFETCH(Packets, packets);
        QFETCH(QStringList, before);
        SseTextDecoder decoder;
        QStringList pieces;
        try {
            for (const QByteArray& packet : packets) {
                decoder.push(packet);
                while (const std::optional<QString> piece = decoder.next())
                    pieces.append(*piece);
            }
            decoder.finish();
            while (const std::optional<QString> piece = decoder.next())
                pieces.append(*piece);
            // Reached only if nothing threw.
            QFAIL("the stream should have failed");
        } catch (const AiStreamError&) {
            QCOMPARE(pieces, before);
        }
    }
};

QTEST_GUILESS_MAIN(TestSseTextDecoder)
#include "tst_sse_text_decoder.moc"
