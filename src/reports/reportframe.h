#pragma once

// The text-grid report frame every printed listing shares: a page of 66 lines by 96 columns
// at 6 lines per inch, texts placed by line and grid column in a font chosen by characters
// per inch. A report is produced into a ReportDocument (compact draw records, nothing
// painted), which is then previewed, printed, written to PDF or sent raw to a dot-matrix queue.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace kav::report {

inline constexpr int kLines = 66;
inline constexpr int kColumns = 96;
inline constexpr int kLinesPerInch = 6;
// The grid column is one character of the body font: 1/17 inch.
inline constexpr int kColumnsPerInch = 17;

enum class Font : std::uint8_t { Cpi17, Cpi12, Bold12, Cpi20 };
// How the column places the text: starting there, centred on it, or ending there.
enum class Anchor : std::uint8_t { Start, Centre, End };
// The colour of a text on screen and in PDF; a dot-matrix ribbon prints everything in black.
enum class Colour : std::uint8_t { Default, Red };

// One positioned text as the report produced it ("&page&" not yet replaced).
struct TextRecord
{
    int line = 1;
    int column = 1;
    Font font = Font::Cpi17;
    Anchor anchor = Anchor::Start;
    QString text;
    Colour colour = Colour::Default;
};

// The pages of a finished report. Pages are kept as compact records; reading a page
// decodes only that page.
class ReportDocument
{
public:
    ReportDocument();
    explicit ReportDocument(QString title);
    ~ReportDocument();
    ReportDocument(ReportDocument &&) noexcept;
    ReportDocument &operator=(ReportDocument &&) noexcept;

    QString title() const;
    int pageCount() const;
    // The texts of a page (0-based), with "&page&" replaced by the page count.
    std::vector<TextRecord> page(int index) const;

    // Appends a text to the last page; addPage() starts a new one.
    void addPage();
    void add(const TextRecord &record);
    // Drops what is kept only to make adding fast; the report stays as it is.
    void squeeze();
    // Bytes held by the records and their pooled text.
    qint64 storageBytes() const;

    // The saved form: a versioned binary file that load() reads back exactly.
    bool save(QIODevice &device) const;
    static std::optional<ReportDocument> load(QIODevice &device);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The operations a report screen uses, in the order it uses them. Lines and columns count
// from 1. Texts are stored without accents when removeAccents is set.
class DotMatrixReport
{
public:
    using PageHeading = std::function<void(DotMatrixReport &report, int pageNumber)>;

    explicit DotMatrixReport(QString title);

    void setRemoveAccents(bool remove);
    void setPageHeading(PageHeading heading);
    // The colour of the texts placed from now on.
    void setColour(Colour colour);

    // Starts page 1 and runs the page heading for it.
    void begin();
    void text(int line, int column, const QString &text, Font font = Font::Cpi17);
    // The value formatted with a mask such as "##,##0.00" (pt_BR separators), padded with
    // blanks on the left to the mask's length; a longer result is printed whole.
    void number(int line, int column, double value, const QString &mask,
                Font font = Font::Cpi17);
    void centred(int line, int column, const QString &text, Font font = Font::Cpi17);
    void rightEnded(int line, int column, const QString &text, Font font = Font::Cpi17);
    // Starts the next page and runs the page heading for it.
    void newPage();
    // Finishes the report and hands over its pages.
    ReportDocument end();

    int pageNumber() const;

private:
    void place(int line, int column, const QString &text, Font font, Anchor anchor);

    ReportDocument m_document;
    PageHeading m_heading;
    bool m_removeAccents = false;
    Colour m_colour = Colour::Default;
    int m_page = 0;
};

// "##,##0.00" formatting of the frame, padded on the left to the mask's length.
QString formatWithMask(double value, const QString &mask);
// The text without its accents (ç → c, ã → a, ...).
QString withoutAccents(const QString &text);

// The heading every listing prints on each page: caption centred on line 1, the period on
// line 2 when there is one, page / printed at / printed by ending at column 96 on lines 1-3,
// the ruler on line 5.
struct PageHeadingText
{
    QString caption;
    std::optional<QString> period;   // "dd/mm/yyyy a dd/mm/yyyy" without the "Período: "
    QString userLogin;
    QDateTime printedAt;
};
void printPageHeading(DotMatrixReport &report, const PageHeadingText &heading, int pageNumber);

// A listing's line counter: starts at 6; advancing past 63 starts a new page back at 6.
class Listing
{
public:
    Listing(DotMatrixReport &report, int firstLine = 6, int lastLine = 63);
    int line() const { return m_line; }
    void advance();

private:
    DotMatrixReport &m_report;
    int m_firstLine;
    int m_lastLine;
    int m_line;
};

} // namespace kav::report
