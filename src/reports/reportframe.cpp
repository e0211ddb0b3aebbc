/*
 * Stores a printed report as compact page records, and builds such reports by line and column.
 * ReportDocument keeps each text in a pooled UTF-8 store; every placed text is a small record
 * pointing into that pool, and every page is a start index into the record list. page() expands
 * records back into TextRecords, and save and load move the same structures to and from a
 * versioned binary stream. DotMatrixReport is the writing side: after begin, text, number, centred
 * and rightEnded place texts on the current page, newPage calls the heading callback, and end
 * hands over the squeezed document. printPageHeading and Listing add the usual heading and
 * line-by-line paging on top of it.
 */
#include "reports/reportframe.h"

#include "reports/ruler.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace kav::report {

namespace {

// Stands for the total page count, which is unknown while pages are still being added; page()
// replaces it when a page is read.
const QString kPageToken = QStringLiteral("&page&");

// One text of a page as stored: 12 bytes that point into the pooled text.
struct Record
{
    quint32 offset = 0;   // chunk index << kChunkShift | position in the chunk
    quint16 length = 0;   // bytes of UTF-8
    qint16 line = 0;
    qint16 column = 0;
    quint8 style = 0;     // font (2 bits), anchor (2 bits), holds "&page&" (1 bit), red (1 bit)
};

// Chunks are 1 MiB (2^20 bytes), and the offset's upper 12 bits allow up to 4096 chunks, 4 GiB of
// text. Example: position 100 in chunk 2 is stored as 2 × 1048576 + 100 = 2097252.
constexpr int kChunkShift = 20;
constexpr quint32 kChunkSize = 1u << kChunkShift;
constexpr quint32 kMaxChunks = 1u << (32 - kChunkShift);
// A text longer than this runs far beyond the 96 columns; the rest could never be seen.
constexpr int kMaxTextBytes = 0xFFFF;
// Bounds of the caches that find repeated texts (ruler, titles, user, stamps).
constexpr qsizetype kRecentTexts = 1024;
constexpr qsizetype kInternedTexts = 4096;

// The style byte uses bits 0–1 for the font, bits 2–3 for the anchor, 0x10 for the page token and
// 0x20 for red. Bits 6 and 7 are never set, and load rejects files that set them.
constexpr quint8 kFontMask = 0x03;
constexpr quint8 kAnchorShift = 2;
constexpr quint8 kAnchorMask = 0x03;
constexpr quint8 kPageTokenBit = 0x10;
constexpr quint8 kRedBit = 0x20;

constexpr quint32 kMagic = 0x4B565250;   // "KVRP"
// Version 2 added the colour bit; files of version 1 still load.
constexpr quint16 kFormatVersion = 2;
constexpr quint16 kOldestFormatVersion = 1;

quint8 styleOf(Font font, Anchor anchor, bool pageToken, Colour colour)
{
    return quint8(quint8(font) | (quint8(anchor) << kAnchorShift) |
                  (pageToken ? kPageTokenBit : 0) | (colour == Colour::Red ? kRedBit : 0));
}

// Rejects unknown bits, out-of-range fonts and anchors, and the red bit in version 1 files, which
// had no colour.
bool validStyle(quint8 style, quint16 version)
{
    const int font = style & kFontMask;
    const int anchor = (style >> kAnchorShift) & kAnchorMask;
    const quint8 known = quint8(kFontMask | (kAnchorMask << kAnchorShift) | kPageTokenBit |
                                (version >= 2 ? kRedBit : 0));
    return font <= int(Font::Cpi20) && anchor <= int(Anchor::End) && (style & ~known) == 0;
}

// Lines and columns beyond 16 bits are pinned rather than wrapped, so 40000 is stored as 32767.
qint16 clampToShort(int value)
{
    return qint16(std::clamp(value, -32768, 32767));
}

} // namespace

struct ReportDocument::Data
{
    QString title;
    // Pages are ranges of one record list; pageStarts[i] is the first record of page i.
    std::vector<quint32> pageStarts;
    std::deque<Record> records;
    // The text pool: UTF-8 in fixed chunks, so growing never copies what is already there.
    std::vector<QByteArray> chunks;
    // Texts seen once recently, and texts seen again (kept for the whole report).
    QHash<QString, std::pair<quint32, quint16>> recent;
    QHash<QString, std::pair<quint32, quint16>> interned;

    // Returns where a text lies in the pool, and appends it only when neither cache knows it. A
    // text found in recent is being seen for the second time, so it moves up to interned while
    // that cache has room for 4096 entries. Past that limit, repeats are found only while they
    // stay in recent.
    std::pair<quint32, quint16> store(const QString &text)
    {
        if (auto it = interned.constFind(text); it != interned.cend())
            return it.value();
        if (auto it = recent.constFind(text); it != recent.cend()) {
            const auto where = it.value();
            if (interned.size() < kInternedTexts)
                interned.insert(text, where);
            return where;
        }
        QByteArray bytes = text.toUtf8();
        // Truncating keeps the length within the record's 16-bit field.
        if (bytes.size() > kMaxTextBytes) {
            // Cut on a character boundary so the stored text stays valid UTF-8.
            qsizetype cut = kMaxTextBytes;
            // bytes.at(cut) is the first byte dropped; while it is a continuation byte (10xxxxxx),
            // the cut moves back, so a multi-byte character is dropped whole.
            while (cut > 0 && (quint8(bytes.at(cut)) & 0xC0) == 0x80)
                --cut;
            bytes.truncate(cut);
        }
        // A text never spans two chunks. When it would not fit the last chunk's remaining room, a
        // new chunk is started, and no text exceeds 65535 bytes, far under a chunk's size.
        if (chunks.empty() || quint32(chunks.back().size() + bytes.size()) > kChunkSize) {
            if (chunks.size() >= kMaxChunks)
                throw std::length_error("report text pool full");
            chunks.emplace_back();
            chunks.back().reserve(kChunkSize);
        }
        QByteArray &chunk = chunks.back();
        const quint32 offset = quint32((chunks.size() - 1) << kChunkShift) | quint32(chunk.size());
        chunk.append(bytes);
        const std::pair<quint32, quint16> where{offset, quint16(bytes.size())};
        // The recent cache is cleared whole when it is full rather than losing one entry at a
        // time; interned texts are not affected.
        if (recent.size() >= kRecentTexts)
            recent.clear();
        recent.insert(text, where);
        return where;
    }

    QString textOf(const Record &r) const
    {
        const QByteArray &chunk = chunks[r.offset >> kChunkShift];
        // The low 20 bits are the position within the chunk.
        return QString::fromUtf8(chunk.constData() + (r.offset & (kChunkSize - 1)), r.length);
    }

    // The last page runs to the end of the record list.
    quint32 pageEnd(int index) const
    {
        return size_t(index + 1) < pageStarts.size() ? pageStarts[size_t(index) + 1]
                                                     : quint32(records.size());
    }
};

ReportDocument::ReportDocument() : d(std::make_unique<Data>()) {}

ReportDocument::ReportDocument(QString title) : ReportDocument()
{
    d->title = std::move(title);
}

ReportDocument::~ReportDocument() = default;
// The moved-from document gets a fresh empty Data, so d is never null and that document stays
// usable.
ReportDocument::ReportDocument(ReportDocument &&other) noexcept
    : d(std::exchange(other.d, std::make_unique<Data>()))
{
}

ReportDocument &ReportDocument::operator=(ReportDocument &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

QString ReportDocument::title() const
{
    return d->title;
}

int ReportDocument::pageCount() const
{
    return int(d->pageStarts.size());
}

std::vector<TextRecord> ReportDocument::page(int index) const
{
    std::vector<TextRecord> texts;
    // An out-of-range index gives an empty page.
    if (index < 0 || index >= pageCount())
        return texts;
    const quint32 begin = d->pageStarts[size_t(index)];
    const quint32 end = d->pageEnd(index);
    texts.reserve(end - begin);
    // The page count is read when a page is expanded, so a heading stored on page 1 shows the
    // final total.
    const QString pages = QString::number(pageCount());
    for (quint32 i = begin; i < end; ++i) {
        const Record &r = d->records[i];
        TextRecord t;
        t.line = r.line;
        t.column = r.column;
        t.font = Font(r.style & kFontMask);
        t.anchor = Anchor((r.style >> kAnchorShift) & kAnchorMask);
        t.text = d->textOf(r);
        t.colour = (r.style & kRedBit) ? Colour::Red : Colour::Default;
        if (r.style & kPageTokenBit)
            t.text.replace(kPageToken, pages);
        texts.push_back(std::move(t));
    }
    return texts;
}

void ReportDocument::addPage()
{
    d->pageStarts.push_back(quint32(d->records.size()));
}

void ReportDocument::add(const TextRecord &record)
{
    // A text added before any page opens the first page.
    if (d->pageStarts.empty())
        addPage();
    const auto [offset, length] = d->store(record.text);
    Record r;
    r.offset = offset;
    r.length = length;
    r.line = clampToShort(record.line);
    r.column = clampToShort(record.column);
    // The token is looked for in the text as given, before it is stored.
    r.style = styleOf(record.font, record.anchor, record.text.contains(kPageToken),
                      record.colour);
    d->records.push_back(r);
}

// Drops both caches, so texts added after this are not matched with earlier ones. It also trims
// the unused reserve of the last chunk, the one still being filled.
void ReportDocument::squeeze()
{
    d->recent = {};
    d->interned = {};
    if (!d->chunks.empty())
        d->chunks.back().squeeze();
    d->pageStarts.shrink_to_fit();
    d->records.shrink_to_fit();
}

// Counts the records, the page starts and the chunk capacities; the hash caches are not counted.
qint64 ReportDocument::storageBytes() const
{
    qint64 bytes = qint64(d->records.size() * sizeof(Record)) +
                   qint64(d->pageStarts.capacity() * sizeof(quint32));
    for (const QByteArray &chunk : d->chunks)
        bytes += chunk.capacity();
    return bytes;
}

bool ReportDocument::save(QIODevice &device) const
{
    QDataStream out(&device);
    // The stream version is fixed so strings and integers are encoded the same way whatever Qt
    // runs the program.
    out.setVersion(QDataStream::Qt_6_4);
    // The file holds the header (magic, version, chunk shift, title and counts), then each chunk
    // as its length and raw bytes, then the page starts, then the records field by field.
    out << kMagic << kFormatVersion << quint8(kChunkShift) << d->title
        << quint32(d->pageStarts.size()) << quint32(d->records.size())
        << quint32(d->chunks.size());
    for (const QByteArray &chunk : d->chunks) {
        out << quint32(chunk.size());
        out.writeRawData(chunk.constData(), int(chunk.size()));
    }
    for (const quint32 start : d->pageStarts)
        out << start;
    for (const Record &r : d->records)
        out << r.offset << r.length << r.line << r.column << r.style;
    return out.status() == QDataStream::Ok;
}

std::optional<ReportDocument> ReportDocument::load(QIODevice &device)
{
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    quint8 shift = 0;
    in >> magic >> version >> shift;
    // The chunk shift must match because record offsets are packed with it; files of versions 1
    // and 2 are accepted.
    if (in.status() != QDataStream::Ok || magic != kMagic || version < kOldestFormatVersion || version > kFormatVersion ||
        shift != kChunkShift)
        return std::nullopt;

    ReportDocument document;
    Data &d = *document.d;
    quint32 pages = 0;
    quint32 records = 0;
    quint32 chunks = 0;
    in >> d.title >> pages >> records >> chunks;
    // More chunks than an offset can address are rejected.
    if (in.status() != QDataStream::Ok || chunks > kMaxChunks)
        return std::nullopt;

    for (quint32 c = 0; c < chunks; ++c) {
        quint32 used = 0;
        in >> used;
        if (in.status() != QDataStream::Ok || used > kChunkSize)
            return std::nullopt;
        // Each chunk is read at exactly its used size.
        QByteArray chunk(qsizetype(used), Qt::Uninitialized);
        if (in.readRawData(chunk.data(), int(used)) != int(used))
            return std::nullopt;
        d.chunks.push_back(std::move(chunk));
    }

    // Counts come from the file: grow as records really arrive instead of trusting them.
    quint32 previous = 0;
    for (quint32 p = 0; p < pages; ++p) {
        quint32 start = 0;
        in >> start;
        // Page starts must begin at 0, never decrease and never pass the record count, so every
        // page is a valid range, possibly empty.
        if (in.status() != QDataStream::Ok || start < previous || start > records ||
            (p == 0 && start != 0))
            return std::nullopt;
        d.pageStarts.push_back(start);
        previous = start;
    }
    // Records with no page to hold them are rejected.
    if (pages == 0 && records != 0)
        return std::nullopt;

    for (quint32 i = 0; i < records; ++i) {
        Record r;
        in >> r.offset >> r.length >> r.line >> r.column >> r.style;
        if (in.status() != QDataStream::Ok || !validStyle(r.style, version))
            return std::nullopt;
        const quint32 chunk = r.offset >> kChunkShift;
        const quint32 position = r.offset & (kChunkSize - 1);
        // Each record's text must lie wholly inside an existing chunk, so textOf never reads past
        // the data.
        if (chunk >= d.chunks.size() ||
            position + r.length > quint32(d.chunks[chunk].size()))
            return std::nullopt;
        d.records.push_back(r);
    }
    // Any bytes left after the last record make the file invalid.
    if (!in.atEnd())
        return std::nullopt;
    return document;
}

// ---------------------------------------------------------------------------------------------

DotMatrixReport::DotMatrixReport(QString title) : m_document(std::move(title)) {}

void DotMatrixReport::setRemoveAccents(bool remove)
{
    m_removeAccents = remove;
}

void DotMatrixReport::setColour(Colour colour)
{
    m_colour = colour;
}

void DotMatrixReport::setPageHeading(PageHeading heading)
{
    m_heading = std::move(heading);
}

void DotMatrixReport::begin()
{
    // Starts over with an empty document of the same title, and then opens the first page and its
    // heading at once.
    m_document = ReportDocument(m_document.title());
    m_page = 0;
    newPage();
}

void DotMatrixReport::text(int line, int column, const QString &text, Font font)
{
    place(line, column, text, font, Anchor::Start);
}

void DotMatrixReport::number(int line, int column, double value, const QString &mask, Font font)
{
    place(line, column, formatWithMask(value, mask), font, Anchor::Start);
}

void DotMatrixReport::centred(int line, int column, const QString &text, Font font)
{
    place(line, column, text, font, Anchor::Centre);
}

void DotMatrixReport::rightEnded(int line, int column, const QString &text, Font font)
{
    place(line, column, text, font, Anchor::End);
}

// The page is added and counted before the heading runs, so the heading's own texts land on the
// new page with its number and do not call newPage again.
void DotMatrixReport::newPage()
{
    m_document.addPage();
    ++m_page;
    if (m_heading)
        m_heading(*this, m_page);
}

ReportDocument DotMatrixReport::end()
{
    // A report with nothing printed still has its first page and heading.
    if (m_page == 0)
        newPage();
    // end also resets the report, so the same object can write another report without calling
    // begin.
    m_document.squeeze();
    ReportDocument finished = std::move(m_document);
    m_document = ReportDocument(finished.title());
    m_page = 0;
    return finished;
}

int DotMatrixReport::pageNumber() const
{
    return m_page;
}

void DotMatrixReport::place(int line, int column, const QString &text, Font font, Anchor anchor)
{
    // Placing a text before begin opens the first page as well.
    if (m_page == 0)
        newPage();
    // Accent removal and colour are taken from the settings at the moment of placing, so changing
    // them mid-report affects only later texts.
    m_document.add(
        {line, column, font, anchor, m_removeAccents ? withoutAccents(text) : text, m_colour});
}

// ---------------------------------------------------------------------------------------------

QString formatWithMask(double value, const QString &mask)
{
    // Only the first section of a mask counts; the others (negative; zero) are not used here.
    const QString section = mask.section(u';', 0, 0);
    // The parts around the point decide the format. Each '0' counts as a minimum digit, each '#'
    // among the decimals is an optional place, and a comma in the integer part asks for thousands
    // grouping.
    const qsizetype point = section.indexOf(u'.');
    const QString integerPart = point < 0 ? section : section.left(point);
    const QString decimalPart = point < 0 ? QString() : section.mid(point + 1);
    const bool grouped = integerPart.contains(u',');
    const int minimumIntegerDigits = int(integerPart.count(u'0'));
    const int decimals = int(decimalPart.count(u'0') + decimalPart.count(u'#'));
    const int minimumDecimals = int(decimalPart.count(u'0'));

    const double scale = std::pow(10.0, decimals);
    // A value that rounds to zero at the mask's places is made exactly zero, so -0.004 with "0.00"
    // prints "0,00" and not "-0,00".
    if (std::round(value * scale) == 0.0)
        value = 0.0;
    const bool negative = value < 0;
    const QString digits = QString::number(std::abs(value), 'f', decimals);
    const qsizetype decimalAt = digits.indexOf(u'.');
    QString whole = decimalAt < 0 ? digits : digits.left(decimalAt);
    QString fraction = decimalAt < 0 ? QString() : digits.mid(decimalAt + 1);

    // Optional decimal places ("#") drop their trailing zeros.
    while (fraction.size() > minimumDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // "#" integer positions leave a zero integer part out; "0" positions pad with zeros.
    if (whole == u"0" && minimumIntegerDigits == 0)
        whole.clear();
    if (whole.size() < minimumIntegerDigits)
        whole.prepend(QString(minimumIntegerDigits - whole.size(), u'0'));
    // Example: 1234.5 with "#,##0.00" gives whole "1234" and fraction "50", which are grouped to
    // "1.234" and joined as "1.234,50".
    if (grouped) {
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u'.');
    }
    if (!fraction.isEmpty())
        whole += u',' + fraction;
    QString result = negative ? u'-' + whole : whole;
    // The result is right-aligned in a field as wide as the mask's section; a longer result is not
    // cut.
    if (result.size() < section.size())
        result.prepend(QString(section.size() - result.size(), u' '));
    return result;
}

QString withoutAccents(const QString &text)
{
    // Decomposes the text, drops the combining marks and recomposes it, so "ação" becomes "acao".
    QString decomposed = text.normalized(QString::NormalizationForm_D);
    decomposed.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return decomposed.normalized(QString::NormalizationForm_C);
}

// ---------------------------------------------------------------------------------------------

namespace {

QString printedAtText(const QDateTime &at)
{
    const QString date = at.date().toString(QStringLiteral("dd/MM/yyyy"));
    // The time is left out at exactly midnight, as the date-and-time text always did.
    if (at.time() == QTime(0, 0))
        return date;
    return date + u' ' + at.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

void printPageHeading(DotMatrixReport &report, const PageHeadingText &heading, int pageNumber)
{
    report.centred(1, 48, heading.caption, Font::Bold12);
    const QString printedAt = QStringLiteral("Impresso em: ") + printedAtText(heading.printedAt);
    if (heading.period) {
        // The period is centred on column 48 unless it would run into "Impresso em:" beside
        // it (a full date and time at 20 cpi starts near column 69): then it moves left just
        // enough to leave a blank column between them.
        const QString period = QStringLiteral("Período: ") + *heading.period;
        // Widths are in report columns: each character of the period takes kColumnsPerInch/12
        // columns at 12 cpi, and each character of printedAt takes kColumnsPerInch/20 at 20 cpi.
        // overlap is how far the period's right half would pass the column just before printedAt
        // starts; zero or less leaves the period centred on 48.
        const double periodHalf = period.size() * double(kColumnsPerInch) / 12.0 / 2.0;
        const double printedAtStart =
            kColumns + 1 - printedAt.size() * double(kColumnsPerInch) / 20.0;
        const int overlap = int(std::ceil(48.5 + periodHalf - (printedAtStart - 1.0)));
        report.centred(2, 48 - std::max(0, overlap), period, Font::Cpi12);
    }
    // The total is the page token, which is filled in only when the page is read from the finished
    // document.
    report.rightEnded(1, 96,
                      QStringLiteral("Página: %1 de %2").arg(pageNumber).arg(kPageToken),
                      Font::Cpi20);
    report.rightEnded(2, 96, printedAt, Font::Cpi20);
    report.rightEnded(3, 96, QStringLiteral("Impresso por: ") + heading.userLogin, Font::Cpi20);
    report.text(5, 1, linhatracejada());
}

// Lines are counted from firstLine; advance moves to the next line and starts a new page once it
// passes lastLine.
Listing::Listing(DotMatrixReport &report, int firstLine, int lastLine)
    : m_report(report), m_firstLine(firstLine), m_lastLine(lastLine), m_line(firstLine)
{
}

void Listing::advance()
{
    ++m_line;
    if (m_line > m_lastLine) {
        m_report.newPage();
        m_line = m_firstLine;
    }
}

} // namespace kav::report
