// SPDX-License-Identifier: MIT
#include "report/pdf_text_map.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextItem>

namespace kermacf {
namespace {

// A paint engine that draws nothing and keeps the text of each run it is given. Its features are
// those of Qt's PDF engine, so that the painter hands it the same runs.
class RunRecorder final : public QPaintEngine
{
public:
    RunRecorder()
        : QPaintEngine(AllFeatures & ~(PorterDuff | PerspectiveTransform |
                                       ObjectBoundingModeGradients | ConicalGradientFill))
    {
    }

    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
    void drawImage(const QRectF& /*r*/, const QImage& /*pm*/, const QRectF& /*sr*/,
                   Qt::ImageConversionFlags /*flags*/) override
    {
    }
    void drawTiledPixmap(const QRectF& /*r*/, const QPixmap& /*pixmap*/,
                         const QPointF& /*s*/) override
    {
    }
    void drawPath(const QPainterPath& /*path*/) override {}
    void drawPolygon(const QPointF* /*points*/, int /*pointCount*/,
                     PolygonDrawMode /*mode*/) override
    {
    }
    void drawTextItem(const QPointF& /*p*/, const QTextItem& textItem) override
    {
        Runs.push_back(textItem.text());
    }
    [[nodiscard]] Type type() const override { return User; }

    std::vector<QString> Runs;
};

// A device with another's metrics, painted by the recorder.
class RecordingDevice final : public QPaintDevice
{
public:
    explicit RecordingDevice(const QPaintDevice& like) : like_(like) {}
    [[nodiscard]] QPaintEngine* paintEngine() const override { return &recorder_; }
    [[nodiscard]] std::vector<QString> Runs() const { return recorder_.Runs; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return like_.width();
        case PdmHeight:
            return like_.height();
        case PdmWidthMM:
            return like_.widthMM();
        case PdmHeightMM:
            return like_.heightMM();
        case PdmNumColors:
            return like_.colorCount();
        case PdmDepth:
            return like_.depth();
        case PdmDpiX:
            return like_.logicalDpiX();
        case PdmDpiY:
            return like_.logicalDpiY();
        case PdmPhysicalDpiX:
            return like_.physicalDpiX();
        case PdmPhysicalDpiY:
            return like_.physicalDpiY();
        case PdmDevicePixelRatio:
            return static_cast<int>(like_.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(like_.devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QPaintDevice& like_;
    mutable RunRecorder recorder_;
};

// One object of the document: where its body starts (after "obj") and ends (at "endobj").
struct ObjectSpan
{
    qsizetype Begin = -1;
    qsizetype End = -1;
};

ObjectSpan FindObject(const QByteArray& pdf, int number)
{
    // The last definition counts, as a reader takes the last update.
    const QByteArray head = "\n" + QByteArray::number(number) + " 0 obj";
    const qsizetype at = pdf.lastIndexOf(head);
    if (at < 0)
        return {};
    const qsizetype begin = at + head.size();
    const qsizetype end = pdf.indexOf("endobj", begin);
    return end < 0 ? ObjectSpan{} : ObjectSpan{begin, end};
}

QByteArray ObjectText(const QByteArray& pdf, int number)
{
    const ObjectSpan span = FindObject(pdf, number);
    return span.Begin < 0 ? QByteArray() : pdf.mid(span.Begin, span.End - span.Begin);
}

std::optional<int> Reference(const QByteArray& text, const QString& key)
{
    const QRegularExpression pattern(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(key));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// The bytes of the stream of object `number`, inflated when they are Flate-compressed.
std::optional<QByteArray> StreamOf(const QByteArray& pdf, int number)
{
    const QByteArray object = ObjectText(pdf, number);
    const qsizetype stream = object.indexOf("stream");
    if (stream < 0)
        return std::nullopt;
    const QByteArray dictionary = object.left(stream);
    qsizetype start = stream + 6;
    if (object.mid(start, 2) == "\r\n")
        start += 2;
    else if (object.mid(start, 1) == "\n")
        start += 1;
    long long length = -1;
    if (const std::optional<int> indirect = Reference(dictionary, QStringLiteral("Length"))) {
        length = ObjectText(pdf, *indirect).trimmed().toLongLong();
    } else {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("/Length\\s+(\\d+)"))
                .match(QString::fromLatin1(dictionary));
        if (match.hasMatch())
            length = match.captured(1).toLongLong();
    }
    if (length < 0 || start + length > object.size())
        return std::nullopt;
    QByteArray data = object.mid(start, static_cast<qsizetype>(length));
    if (!dictionary.contains("/FlateDecode"))
        return data;
    // qUncompress wants the inflated size first; it grows its buffer when the guess is short.
    const auto guess = static_cast<quint32>(std::min<qsizetype>(data.size() * 8 + 1024, 1 << 26));
    QByteArray sized(4, '\0');
    for (int k = 0; k < 4; ++k)
        sized[k] = static_cast<char>((guess >> (8 * (3 - k))) & 0xFFU);
    QByteArray inflated = qUncompress(sized + data);
    if (inflated.isEmpty() && !data.isEmpty())
        return std::nullopt;
    return inflated;
}

// One glyph that the page's content draws, and where its "<glyph> Tj" stands in the content.
struct DrawnGlyph
{
    unsigned Glyph = 0;
    qsizetype Begin = 0;
    qsizetype End = 0;
};

// One run of the page's content: the face's resource name, the content object it stands in and
// the glyphs it draws.
struct ContentRun
{
    QByteArray Font;
    int Content = 0;
    std::vector<DrawnGlyph> Glyphs;
};

bool IsPdfWhiteSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

std::vector<ContentRun> RunsOfContent(const QByteArray& content, int object)
{
    struct Token
    {
        QByteArray Text;
        qsizetype Begin = 0;
    };
    std::vector<ContentRun> runs;
    QByteArray font;
    Token previous;
    Token beforePrevious;
    bool inText = false;
    for (qsizetype at = 0; at < content.size();) {
        if (IsPdfWhiteSpace(content[at])) {
            ++at;
            continue;
        }
        const qsizetype begin = at;
        while (at < content.size() && !IsPdfWhiteSpace(content[at]))
            ++at;
        const Token token{content.mid(begin, at - begin), begin};
        if (token.Text == "BT") {
            inText = true;
            runs.push_back({{}, object, {}});
        } else if (token.Text == "ET") {
            inText = false;
        } else if (token.Text == "Tf") {
            font = beforePrevious.Text;
        } else if (token.Text == "Tj" && inText && previous.Text.startsWith('<') &&
                   previous.Text.endsWith('>')) {
            runs.back().Font = font.mid(1);
            bool ok = false;
            const unsigned glyph = previous.Text.mid(1, previous.Text.size() - 2).toUInt(&ok, 16);
            if (ok)
                runs.back().Glyphs.push_back({glyph, previous.Begin, at});
        }
        beforePrevious = previous;
        previous = token;
    }
    return runs;
}

using GlyphMap = std::map<unsigned, QByteArray>; // glyph → UTF-16BE in hexadecimal

QByteArray Utf16Hex(char32_t codePoint)
{
    const QString text = QString::fromUcs4(&codePoint, 1);
    QByteArray hex;
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The glyph map Qt wrote: its bfrange lines (a range of consecutive code points or a list) and
// bfchar lines.
GlyphMap ParseCmap(const QByteArray& cmap)
{
    GlyphMap map;
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression list(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QString& section : text.split(QStringLiteral("beginbf")).mid(1)) {
        const QString body = section.section(QStringLiteral("endbf"), 0, 0);
        if (section.startsWith(QStringLiteral("range"))) {
            QString rest = body.mid(5);
            for (const QRegularExpressionMatch& m : list.globalMatch(rest)) {
                unsigned glyph = m.captured(1).toUInt(nullptr, 16);
                for (const QRegularExpressionMatch& u : single.globalMatch(m.captured(3)))
                    map[glyph++] = u.captured(1).toUpper().toLatin1();
                rest.replace(m.captured(0), QString());
            }
            for (const QRegularExpressionMatch& m : range.globalMatch(rest)) {
                const unsigned first = m.captured(1).toUInt(nullptr, 16);
                const unsigned last = m.captured(2).toUInt(nullptr, 16);
                const unsigned code = m.captured(3).toUInt(nullptr, 16);
                for (unsigned glyph = first; glyph <= last && glyph - first < 0x10000; ++glyph)
                    map[glyph] = Utf16Hex(code + (glyph - first));
            }
        } else if (section.startsWith(QStringLiteral("char"))) {
            QRegularExpressionMatchIterator it = single.globalMatch(body.mid(4));
            while (it.hasNext()) {
                const unsigned glyph = it.next().captured(1).toUInt(nullptr, 16);
                if (!it.hasNext())
                    break;
                map[glyph] = it.next().captured(1).toUpper().toLatin1();
            }
        }
    }
    return map;
}

QByteArray WriteCmap(const GlyphMap& map)
{
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most 100 entries to a section, as the format allows.
    auto entry = map.begin();
    while (entry != map.end()) {
        QByteArray section;
        int count = 0;
        for (; entry != map.end() && count < 100; ++entry, ++count)
            section += "<" + QByteArray::number(entry->first, 16).rightJustified(4, '0').toUpper() +
                       "> <" + entry->second + ">\n";
        cmap += QByteArray::number(count) + " beginbfchar\n" + section + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// The document with the objects given (their text between "obj" and "endobj") appended as an
// update, which a reader takes in place of
// the earlier ones of those numbers.
std::optional<QByteArray> AppendUpdate(const QByteArray& pdf,
                                       const std::map<int, QByteArray>& objects)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt)
        return std::nullopt;
    const QByteArray trailer = pdf.mid(trailerAt, startAt - trailerAt);
    const QByteArray previous = pdf.mid(startAt + 9).trimmed().split('\n').value(0).trimmed();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(QString::fromLatin1(trailer));
    const std::optional<int> root = Reference(trailer, QStringLiteral("Root"));
    const std::optional<int> info = Reference(trailer, QStringLiteral("Info"));
    if (!size.hasMatch() || !root || previous.isEmpty())
        return std::nullopt;
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QByteArray table = "xref\n0 1\n0000000000 65535 f \n";
    for (const auto& [number, body] : objects) {
        const qsizetype offset = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + body + "endobj\n";
        table += QByteArray::number(number) + " 1\n" +
                 QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    const qsizetype xref = out.size();
    out += table + "trailer\n<< /Size " + size.captured(1).toLatin1() + " /Root " +
           QByteArray::number(*root) + " 0 R" +
           (info ? " /Info " + QByteArray::number(*info) + " 0 R" : QByteArray()) + " /Prev " +
           previous + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A glyph of the content that gives back another character than its face's map says, and that
// character's UTF-16BE in hexadecimal.
struct MarkedGlyph
{
    DrawnGlyph Glyph;
    QByteArray Text;
};

// The content with each glyph of `glyphs` (in the order they stand) drawn inside a marked-content
// span whose ActualText is its own character: a reader takes that text in place of the face's map,
// and the page is drawn as before.
QByteArray WithActualText(const QByteArray& content, const std::vector<MarkedGlyph>& glyphs)
{
    QByteArray out;
    qsizetype copied = 0;
    for (const MarkedGlyph& marked : glyphs) {
        out += content.mid(copied, marked.Glyph.Begin - copied);
        out += "/Span <</ActualText <FEFF" + marked.Text + ">>> BDC " +
               content.mid(marked.Glyph.Begin, marked.Glyph.End - marked.Glyph.Begin) + " EMC";
        copied = marked.Glyph.End;
    }
    return out + content.mid(copied);
}

// The body of a Flate-compressed stream object holding `data`.
QByteArray FlateStream(const QByteArray& data)
{
    // qCompress writes the inflated size in four bytes, then the zlib stream the filter reads.
    const QByteArray zlib = qCompress(data).mid(4);
    return "<< /Length " + QByteArray::number(zlib.size()) + " /Filter /FlateDecode >>\nstream\n" +
           zlib + "\nendstream\n";
}

// The document catalog's number and body declaring at least `version`: marked content with
// ActualText is of PDF 1.5, and Qt's writer declares 1.4 in its header, which an update cannot
// change but the catalog's /Version can. Nothing when the catalog is not found or names a version
// of its own.
std::optional<std::pair<int, QByteArray>> CatalogOfVersion(const QByteArray& pdf,
                                                           const QByteArray& version)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        return std::nullopt;
    const std::optional<int> root = Reference(pdf.mid(trailerAt), QStringLiteral("Root"));
    if (!root)
        return std::nullopt;
    QByteArray catalog = ObjectText(pdf, *root);
    const qsizetype open = catalog.indexOf("<<");
    if (open < 0 || !catalog.contains("/Catalog") || catalog.contains("/Version"))
        return std::nullopt;
    catalog.insert(open + 2, "\n/Version /" + version);
    return std::pair{*root, catalog};
}

} // namespace

QByteArray PostScriptNameOf(const QByteArray& nameTable)
{
    // The table: format, count, offset of the strings, then records of six 16-bit numbers.
    const auto number = [&](qsizetype at) -> unsigned {
        if (at + 2 > nameTable.size())
            return 0;
        return (static_cast<unsigned char>(nameTable[at]) << 8U) |
               static_cast<unsigned char>(nameTable[at + 1]);
    };
    const unsigned count = number(2);
    const unsigned strings = number(4);
    for (unsigned k = 0; k < count; ++k) {
        const qsizetype record = 6 + 12 * static_cast<qsizetype>(k);
        const unsigned platform = number(record);
        const unsigned nameId = number(record + 6);
        const unsigned length = number(record + 8);
        const qsizetype offset = strings + number(record + 10);
        if (nameId != 6 || offset + length > nameTable.size())
            continue;
        QByteArray name;
        if (platform == 3 || platform == 0) { // UTF-16BE
            for (unsigned b = 0; b + 1 < length; b += 2)
                name += static_cast<char>(number(offset + b) & 0x7FU);
        } else {
            name = nameTable.mid(offset, length);
        }
        bool plain = !name.isEmpty();
        for (const char c : name)
            plain = plain && c > ' ' && c <= '~' && c != '/' && c != '(' && c != ')';
        if (plain)
            return name;
    }
    return {};
}

QByteArray WithAsciiFaceName(const QByteArray& pdf, const QByteArray& postScriptName)
{
    if (postScriptName.isEmpty())
        return pdf;
    // A name that Qt made of a localized family, '?' standing for each character beyond
    // Latin-1, and whose readable start is that of the face's own name.
    static const QRegularExpression garbled(
        QStringLiteral("/(?:BaseFont|FontName)\\s*/(?:[A-Z]{6}\\+)?([!-~]*\\?[!-~]*)"));
    static const QRegularExpression head(QStringLiteral("\n(\\d+) 0 obj"));
    const QString text = QString::fromLatin1(pdf);
    const QString own = QString::fromLatin1(postScriptName);
    std::map<int, QByteArray> updated;
    for (const QRegularExpressionMatch& m : garbled.globalMatch(text)) {
        const QString name = m.captured(1);
        const QString known = name.section(u'?', 0, 0);
        if (known.isEmpty() || !own.startsWith(known))
            continue;
        int number = -1; // the object that holds it: the last one opened before it
        for (const QRegularExpressionMatch& h : head.globalMatch(text.left(m.capturedStart(0))))
            number = h.captured(1).toInt();
        if (number < 0)
            continue;
        QByteArray body = updated.count(number) != 0 ? updated[number] : ObjectText(pdf, number);
        body.replace(name.toLatin1(), postScriptName);
        updated[number] = body;
    }
    if (updated.empty())
        return pdf;
    return AppendUpdate(pdf, updated).value_or(pdf);
}

std::vector<QString> RecordTextRuns(const QPaintDevice& like,
                                    const std::function<void(QPainter&)>& paint)
{
    RecordingDevice device(like);
    QPainter painter;
    if (!painter.begin(&device))
        return {};
    paint(painter);
    painter.end();
    return device.Runs();
}

QByteArray WithTextOfRuns(const QByteArray& pdf, const std::vector<QString>& runs)
{
    std::vector<ContentRun> drawn;
    std::map<int, QByteArray> contents; // content object → its inflated stream
    static const QRegularExpression contentsKey(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
    for (const QRegularExpressionMatch& m : contentsKey.globalMatch(QString::fromLatin1(pdf))) {
        const int object = m.captured(1).toInt();
        const std::optional<QByteArray> content = StreamOf(pdf, object);
        if (!content)
            return pdf;
        for (ContentRun& run : RunsOfContent(*content, object))
            drawn.push_back(std::move(run));
        contents[object] = *content;
    }
    if (drawn.size() != runs.size() || drawn.empty())
        return pdf;
    // Each glyph takes the character it was first drawn for; where the face draws two characters
    // with one glyph (～ and 〜), the later ones get their own text as marked content. A run whose
    // glyphs do not pair off one to one with its characters (a ligature) leaves its glyphs as Qt
    // mapped them.
    std::map<QByteArray, GlyphMap> typed;
    std::map<int, std::vector<MarkedGlyph>> marked; // content object → glyphs of their own text
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const QList<uint> codePoints = runs[k].toUcs4();
        if (static_cast<std::size_t>(codePoints.size()) != drawn[k].Glyphs.size())
            continue;
        GlyphMap& map = typed[drawn[k].Font];
        for (std::size_t g = 0; g < drawn[k].Glyphs.size(); ++g) {
            const DrawnGlyph& glyph = drawn[k].Glyphs[g];
            QByteArray text = Utf16Hex(codePoints[static_cast<qsizetype>(g)]);
            const auto [slot, first] = map.try_emplace(glyph.Glyph, text);
            if (!first && slot->second != text)
                marked[drawn[k].Content].push_back({glyph, std::move(text)});
        }
    }
    std::map<int, QByteArray> updated;
    for (const auto& [font, map] : typed) {
        // Qt names a face's resource F and the number of its font object.
        if (!font.startsWith('F'))
            continue;
        bool ok = false;
        const int fontObject = font.mid(1).toInt(&ok);
        const std::optional<int> toUnicode =
            ok ? Reference(ObjectText(pdf, fontObject), QStringLiteral("ToUnicode")) : std::nullopt;
        if (!toUnicode)
            continue;
        const std::optional<QByteArray> cmap = StreamOf(pdf, *toUnicode);
        if (!cmap)
            continue;
        GlyphMap merged = ParseCmap(*cmap);
        bool changed = false;
        for (const auto& [glyph, text] : map) {
            QByteArray& slot = merged[glyph];
            changed = changed || slot != text;
            slot = text;
        }
        if (changed) {
            const QByteArray cmapText = WriteCmap(merged);
            updated[*toUnicode] = "<< /Length " + QByteArray::number(cmapText.size()) +
                                  " >>\nstream\n" + cmapText + "\nendstream\n";
        }
    }
    for (const auto& [object, glyphs] : marked)
        updated[object] = FlateStream(WithActualText(contents[object], glyphs));
    if (!marked.empty())
        if (const std::optional<std::pair<int, QByteArray>> catalog = CatalogOfVersion(pdf, "1.5"))
            updated[catalog->first] = catalog->second;
    if (updated.empty())
        return pdf;
    return AppendUpdate(pdf, updated).value_or(pdf);
}

} // namespace kermacf
