// The client sheet's layout: every band and element of the two pages in one table, in inches,
// so the firm's own sheet is adjusted here and nowhere else.

#include "reports/kitsheet.h"

#include <QFont>
#include <QFontMetricsF>

namespace kav::report::kitsheet {

using namespace banded;

namespace {

// The paper is landscape, 11.7 inches wide and 8.5 high, and each page holds two regions side by
// side.
constexpr double kPaperWide = 11.7;
constexpr double kPaperHigh = 8.5;
// Each region is 5.7 × 8.25 inches. The left one starts at kMargin and the right one at 5.85 on
// the first page and 5.86 on the second, so 0.12 + 5.7 = 5.82 leaves a small gap between them.
constexpr double kRegionWide = 5.7;
constexpr double kRegionHigh = 8.25;
constexpr double kMargin = 0.12;

// The first page's contract is printed as an 8-point memo in the left region's last band. Its
// blank fields are underscores for the client to fill in by hand.
const QString kContrato = QStringLiteral(
    "Declaro que os dados acima são verdadeiros e que recebi da empresa, nesta data, "
    "mercadorias no valor de R$ (______________________________________), em consignação, "
    "para revenda entre amigos e conhecidos, nas condições abaixo:\n"
    "1. O acerto será feito a cada 60 (sessenta) dias, contados de ___/___/______. No acerto "
    "devolverei as peças não vendidas e pagarei à vista o valor das vendidas.\n"
    "2. O representante não pode comprar peças para si descontando do acerto, nem receber "
    "qualquer pagamento sem me entregar a nota promissória correspondente.\n"
    "3. Qualquer outro acordo só vale se feito diretamente com a empresa.\n"
    "4. A comissão segue a tabela em vigor no acerto. Peças oxidadas têm garantia de um ano; "
    "peças quebradas ou mal utilizadas não são trocadas. Fora das regiões atendidas, o frete "
    "da troca é pago por quem a pede. As promoções seguem as regras de cada ciclo.\n"
    "5. Reconheço como dívida o valor das mercadorias recebidas e não devolvidas.\n"
    "6. Havendo saldo devedor no acerto, meu nome poderá ser incluído nos serviços de proteção "
    "ao crédito e a nota promissória levada a protesto, com as despesas de cobrança e multa "
    "de 3% ao dia por minha conta.\n"
    "7. Fica eleito o foro da comarca da sede da empresa para resolver qualquer questão deste "
    "contrato.\n\n"
    "ASS. CLIENTE: ______________________________________________________________\n"
    "ASSINATURA IGUAL IDENTIDADE, SEM ABREVIAR OU RUBRICAR");

// The shorter contract printed under the photo in the first page's right region.
const QString kContrato2 = QStringLiteral(
    "1. O acerto será feito na data de vencimento escrita nesta ficha, com a devolução das "
    "peças não vendidas e o pagamento à vista das vendidas.\n"
    "2. O representante não pode comprar peças para si descontando do acerto, nem receber "
    "pagamento sem entregar a nota promissória.\n"
    "3. Qualquer outra negociação só vale se feita diretamente com a empresa.\n"
    "4. Reconheço como dívida o valor das mercadorias recebidas e não devolvidas e terei três "
    "dias, contados do acerto, para pagar o saldo que restar.\n"
    "5. Passado esse prazo, meu nome poderá ser incluído nos serviços de proteção ao crédito.\n"
    "6. Fica eleito o foro da comarca da sede da empresa para qualquer questão deste "
    "contrato.\n\n"
    "ASS. CLIENTE: ______________________________________________________________");

// The instructions memo for the ATENÇÃO box beside the second page's item list; blank lines
// separate its points.
const QString kInstrucoes = QStringLiteral(
    "Confira todas as peças ao receber o kit.\n\n"
    "Controle cada peça vendida.\n\n"
    "No acerto, acompanhe a contagem com o representante, peça por peça, e corrija o que "
    "estiver errado.\n\n"
    "Confira a soma para saber o valor a pagar à ZB.\n\n"
    "Assine ao lado do valor pago e anote-o.\n\n"
    "Veja a promoção do ciclo e peça o seu brinde ao representante.\n\n"
    "Ao receber um brinde, assine o recibo ZB.\n\n"
    "Vendas ao representante não são aceitas no acerto.\n\n"
    "Em caso de dúvida, ligue para a fábrica.");

// A caption followed by underscores up to the given width, as a form's blank line.
QString blankLine(const QString &caption, double width, double points)
{
    // Widths are measured in hundredths of a point: the pixel size is points × 100, and the limit
    // is width × 7200 (72 points per inch × 100). This keeps the fractional widths of small fonts
    // precise; a width of 5.6 gives a limit of 40320.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(points * 100));
    // Without kerning, every added underscore adds the same advance whatever comes before it.
    font.setKerning(false);
    const QFontMetricsF metrics(font);
    QString line = caption;
    const double limit = width * 7200;
    // Underscores are added only while the line with one more still fits, so the result never
    // passes the width. A caption that is already wider comes back unchanged.
    while (metrics.horizontalAdvance(line + u'_') <= limit)
        line += u'_';
    return line;
}

Element boldBlank(double left, double top, double points, QString words, double width = 0)
{
    Element e = boldText(left, top, points, std::move(words), width);
    return e;
}

// Returns a copy with centred set, so it can wrap any element builder inline.
Element centredField(Element e)
{
    e.centred = true;
    return e;
}

// Both styles are set outright, so passing false clears a style the builder had already set.
Element withStyle(Element e, bool bold, bool italic)
{
    e.bold = bold;
    e.italic = italic;
    return e;
}

// The left region stacks the header, the registration block and the contract as bands of 0.96,
// 1.93 and 4.6 inches, 7.49 in all within the region's 8.25. The right region holds the photo and
// the short contract, 4.4 + 3.4 = 7.8.
PageLayout firstPage()
{
    Region left{kMargin, kMargin, kRegionWide, kRegionHigh, {}};
    Band cabecalho{0.96, {}};
    // The sheet number sits in the box at 4.4, which is 1.2 wide; the parameter starts 0.12 inside
    // it and is centred over its 0.99 width.
    cabecalho.elements = {
        picture(0.06, 0.04, 1.33, 0.28, QStringLiteral("logo")),
        withStyle(text(1.62, 0.02, 12, QStringLiteral("CADASTRO DE REVENDEDOR"), 2.55), true,
                  true),
        box(4.4, 0.04, 1.2, 0.3),
        centredField(withStyle(parameter(4.52, 0.07, 14, QStringLiteral("ficha"), 0.99), true,
                               false)),
        box(0.1, 0.5, 0.5, 0.45, Fill::LightGrey),
        box(1.3, 0.5, 0.5, 0.45, Fill::LightGrey),
        box(2.5, 0.5, 0.5, 0.45, Fill::LightGrey),
        box(4.4, 0.5, 1.2, 0.45, Fill::LightGrey),
        boldText(0.19, 0.63, 10, QStringLiteral("Rota:")),
        parameter(0.65, 0.63, 10, QStringLiteral("rota"), 0.6),
        boldText(1.31, 0.56, 10, QStringLiteral("Código")),
        boldText(1.32, 0.71, 10, QStringLiteral("Cliente")),
        boldText(2.51, 0.56, 10, QStringLiteral("Data de")),
        boldText(2.51, 0.71, 10, QStringLiteral("Entrega")),
        text(3.1, 0.66, 10, QStringLiteral("___/___/_______")),
        text(4.4, 0.35, 10, QStringLiteral("Representante:")),
        // The sheet's code, read back by the scanner when the sheet is handed to a client.
        parameter(1.62, 0.31, 7, QStringLiteral("codigoficha"), 0.8),
        barcode(2.42, 0.24, 1.93, 0.22, Symbology::Code128, QStringLiteral("codigoficha"), true),
        parameter(4.42, 0.65, 10, QStringLiteral("representante"), 1.16),
    };
    // Full-width lines use blankLine to fill 5.6 inches with underscores, while the shorter fields
    // carry fixed underscores sized by hand to their widths.
    Band cadastro{1.93, {}};
    cadastro.elements = {
        text(0.04, 0.02, 10, blankLine(QStringLiteral("CLIENTE:"), 5.6, 10)),
        text(0.04, 0.19, 10, blankLine(QStringLiteral("END:"), 5.6, 10)),
        text(0.04, 0.38, 10, QStringLiteral("BAIRRO:____________"), 1.6),
        text(1.8, 0.38, 10, QStringLiteral("CIDADE:_______________________"), 2.49),
        text(4.44, 0.38, 10, QStringLiteral("UF:___________"), 1.22),
        box(0.07, 0.57, 0.2, 0.58, Fill::Silver),
        text(0.34, 0.58, 10, QStringLiteral("CEP:___________"), 1.3),
        text(1.76, 0.58, 10, QStringLiteral("TEL. FIXO:_________________"), 2.2),
        text(4.06, 0.58, 10, QStringLiteral("CEL:______________"), 1.5),
        boldText(0.34, 0.78, 10, QStringLiteral("*CPF:_________________________"), 2.5),
        boldText(3.04, 0.78, 10, QStringLiteral("*RG:__________________________"), 2.5),
        text(0.34, 0.98, 10, QStringLiteral("NASCIMENTO:___/___/______"), 2.16),
        text(2.54, 0.98, 10, QStringLiteral("LOCAL:______________________________"), 3.06),
        text(0.04, 1.19, 10, blankLine(QStringLiteral("PAI:"), 5.6, 10)),
        text(0.04, 1.37, 10, blankLine(QStringLiteral("MÃE:"), 5.6, 10)),
        text(0.04, 1.55, 10, blankLine(QStringLiteral("PONTO DE REFERÊNCIA:"), 5.6, 10)),
        text(0.04, 1.71, 10, blankLine(QStringLiteral("E-MAIL:"), 5.6, 10)),
    };
    Band contrato{4.6, {}};
    contrato.elements = {
        // Printed whole: in this face the title is wider than its 3.81 inches.
        boldText(0.77, 0.03, 11, QStringLiteral("CONTRATO - LEIA O CONTRATO ANTES DE ASSINAR")),
        memo(0.1, 0.2, 5.5, 4.34, 8, kContrato),
    };
    left.bands = {cabecalho, cadastro, contrato};

    Region right{5.85, kMargin, kRegionWide, kRegionHigh, {}};
    // The photo frame is 5.5 × 4.3 inches, the frame that loadPicture's largest side is chosen
    // for.
    Band foto{4.4, {picture(0.11, 0.0, 5.5, 4.3, QStringLiteral("imagem"), true)}};
    Band contrato2{3.4, {}};
    contrato2.elements = {
        boldText(2.47, 0.03, 11, QStringLiteral("CONTRATO")),
        memo(0.1, 0.2, 5.56, 3.03, 8, kContrato2),
    };
    right.bands = {foto, contrato2};
    // One page made of the two regions.
    return {{left, right}};
}

// The item columns of the left list: the heading row's captions and the rules of every row.
const std::vector<double> kLeftRules{0.02, 0.58, 0.91, 1.53, 2.4, 3.1, 3.83, 4.3};
// The rules of the right list run from 0 to 5.68 to match the width of its horizontal rules, and
// its last column holds the suggested price.
const std::vector<double> kRightRules{0.0, 0.66, 1.07, 1.87, 2.78, 3.52, 4.22, 5.68};

// Adds one vertical rule per position except the skipped one. The skip is matched by exact
// equality, so it must be written exactly as in the table, as 3.1 is below.
void addRules(Band &band, const std::vector<double> &at, double top, double height,
              std::optional<double> skip = std::nullopt)
{
    for (double x : at)
        if (x != skip)
            band.elements.push_back(vline(x, top, height));
}

// The left region holds the due-date line, the item headings, the item rows, the instructions box
// and the logo footer. The right region holds a second item list followed by totals, signatures
// and the gift line.
PageLayout secondPage()
{
    Region left{kMargin, kMargin, kRegionWide, kRegionHigh, {}};
    Band vencimento{0.17, {boldBlank(0.03, 0.0, 11,
                                     QStringLiteral("Vencimento: _____ de ____________________de "
                                                    "_________. Local:_________"))}};
    Band titulos{0.16, {}};
    // titulos and atencao both start 0.57 down, so the instructions box lines up with the top of
    // the item headings.
    titulos.top = 0.57;
    titulos.left = 0.12;
    titulos.elements = {
        text(0.07, 0.0, 10, QStringLiteral("Cód.")),
        text(0.61, 0.0, 10, QStringLiteral("Qtd.")),
        text(0.93, 0.0, 10, QStringLiteral("R$ Custo")),
        text(1.54, 0.0, 10, QStringLiteral("Total da ZB")),
        text(2.44, 0.0, 10, QStringLiteral("Peças VD")),
        text(3.14, 0.0, 10, QStringLiteral("Pagar ZB")),
        text(3.91, 0.0, 10, QStringLiteral("30%")),
        hline(0.02, 0.0, 4.28),
        hline(0.02, 0.16, 4.28),
    };
    // Eight rules frame the seven heading columns, each 0.16 high to match the band.
    addRules(titulos, kLeftRules, 0.0, 0.16);
    Band itens{0.17, {}};
    // This band repeats for each row of the "itens" view, which itemRows always fills to 31 rows:
    // 31 × 0.17 = 5.27 inches of lines.
    itens.dataView = QStringLiteral("itens");
    itens.left = 0.12;
    // Both bar code elements sit in the same place, and itemRows fills at most one of "ean13" and
    // "codigo128" per row, so at most one of them has a value.
    itens.elements = {
        field(0.04, 0.01, 9, QStringLiteral("descricao"), 0.51),
        field(0.64, 0.01, 9, QStringLiteral("qt"), 0.26),
        field(0.99, 0.01, 9, QStringLiteral("punit"), 0.52),
        field(1.69, 0.01, 9, QStringLiteral("vlliq"), 0.69),
        hline(0.02, 0.17, 4.28),
        // The product's code over the two columns the scanner settlement leaves unused, with
        // its digits under the bars; the rule between those columns would cut the bars.
        barcode(2.42, 0.008, 1.39, 0.092, Symbology::Ean13, QStringLiteral("ean13"), false),
        barcode(2.42, 0.008, 1.39, 0.092, Symbology::Code128, QStringLiteral("codigo128"),
                false),
        centredField(field(2.42, 0.1, 5, QStringLiteral("codigobarras"), 1.39)),
    };
    // Every rule except the one at 3.1, so the 1.39-wide bar code that starts at 2.42 and ends at
    // 3.81 runs unbroken.
    addRules(itens, kLeftRules, 0.0, 0.17, 3.1);
    Band atencao{6.4, {}};
    atencao.top = 0.57;
    // A band left of 4.47 places the box just past the item columns, whose last rule is at 0.12 +
    // 4.3 = 4.42.
    atencao.left = 4.47;
    // 1.27 wide rather than 1.35, so the box stops short of the right column.
    atencao.elements = {
        box(0.0, 0.0, 1.27, 6.4),
        centredField(boldText(0.0, 0.08, 12, QStringLiteral("ATENÇÃO"), 1.27)),
        memo(0.06, 0.4, 1.16, 5.9, 9, kInstrucoes),
    };
    Band rodape{0.89, {picture(0.13, 0.0, 5.68, 0.89, QStringLiteral("logo"))}};
    // Fixed at 7.24 so the 0.89-inch logo ends at 8.13, within the 8.25-inch region.
    rodape.top = 7.24;
    left.bands = {vencimento, titulos, itens, atencao, rodape};

    Region right{5.86, kMargin, kRegionWide, kRegionHigh, {}};
    Band aviso{0.46, {}};
    aviso.elements = {
        box(0.0, 0.0, 5.7, 0.25, Fill::Silver),
        boldText(0.12, 0.06, 8,
                 QStringLiteral("ZB - ATENÇÃO BRINDES ENTREGUES SEM ASSINATURA DA CLIENTE SERÃO "
                                "DESCONTADOS. ")),
        text(0.07, 0.29, 10, QStringLiteral("Cód.")),
        text(0.72, 0.29, 10, QStringLiteral("Qtd.")),
        text(1.14, 0.29, 10, QStringLiteral("R$ Custo")),
        text(1.91, 0.29, 10, QStringLiteral("Total da ZB")),
        text(2.83, 0.29, 10, QStringLiteral("Peças VD")),
        text(3.55, 0.29, 10, QStringLiteral("Pagar ZB")),
        text(4.32, 0.29, 10, QStringLiteral("Sugestão de Venda")),
        hline(0.0, 0.28, 5.68),
    };
    // These rules start at 0.28, under the silver warning strip, and run down the band's remaining
    // 0.18: 0.28 + 0.18 = 0.46.
    addRules(aviso, kRightRules, 0.28, 0.18);
    Band itensDireita{0.15, {}};
    // Reads the same "itens" view as the left list: 31 rows of 0.15 inches.
    itensDireita.dataView = QStringLiteral("itens");
    itensDireita.elements = {
        field(0.03, 0.01, 9, QStringLiteral("descricao"), 0.62),
        field(0.74, 0.01, 9, QStringLiteral("qt"), 0.3),
        field(1.26, 0.01, 9, QStringLiteral("punit"), 0.6),
        field(1.99, 0.01, 9, QStringLiteral("vlliq"), 0.78),
        field(4.31, 0.01, 9, QStringLiteral("psugestao"), 1.2),
        hline(0.0, 0.0, 5.68),
    };
    addRules(itensDireita, kRightRules, 0.0, 0.15);
    Band totais{0.74, {}};
    totais.dataView = QStringLiteral("totais");
    // Only the first totals row is read, and totalRows never gives more than one.
    totais.firstRowOnly = true;
    totais.elements = {
        hline(0.0, 0.0, 5.68),
        box(0.0, 0.04, 1.8, 0.34),
        box(1.8, 0.04, 1.88, 0.34),
        box(3.68, 0.04, 2.0, 0.34),
        boldText(0.05, 0.07, 9, QStringLiteral("Total:")),
        field(0.5, 0.2, 10, QStringLiteral("qt"), 1.2),
        boldText(1.85, 0.07, 9, QStringLiteral("R$ do Kit:")),
        field(2.3, 0.2, 10, QStringLiteral("vlliqd"), 1.3),
        boldText(3.73, 0.07, 9, QStringLiteral("Total de sugestão:")),
        field(4.3, 0.2, 10, QStringLiteral("totalsugestao"), 1.3),
        box(0.0, 0.4, 1.42, 0.32),
        box(1.42, 0.4, 1.42, 0.32),
        box(2.84, 0.4, 1.42, 0.32),
        box(4.26, 0.4, 1.42, 0.32),
        boldText(0.05, 0.43, 9, QStringLiteral("Data:___/___/_____")),
        boldText(1.47, 0.43, 9, QStringLiteral("Comissão:")),
        boldText(2.89, 0.43, 9, QStringLiteral("Pagar ZB:")),
        boldText(4.31, 0.43, 9, QStringLiteral("Vendido:")),
    };
    Band assinaturas{1.21, {}};
    assinaturas.elements = {
        box(0.0, 0.0, 3.7, 0.4),
        box(0.0, 0.4, 3.7, 0.4),
        box(0.0, 0.8, 3.7, 0.4),
        boldText(0.05, 0.04, 9, QStringLiteral("Ass:")),
        boldText(0.05, 0.44, 9, QStringLiteral("Ass:")),
        boldText(0.05, 0.84, 9, QStringLiteral("Ass:")),
        box(3.7, 0.0, 1.97, 0.8, Fill::LightGrey),
        boldText(3.8, 0.06, 14, QStringLiteral("Pago:")),
        boldText(3.8, 0.42, 14, QStringLiteral("____/____/_______")),
    };
    // The form's last band is kept to what is left of the column, so the page ends on paper.
    Band brinde{1.19, {}};
    // The right region's bands add up to exactly its height: 0.46 + 31 × 0.15 + 0.74 + 1.21 + 1.19
    // = 8.25. Any taller band or any further item line would push this band past the region.
    brinde.elements = {
        dashedBox(0.0, 0.03, 4.66, 0.3),
        text(0.06, 0.08, 14, QStringLiteral("(   ) Pague R$ 400,00 e ganhe uma linda PULSEIRA")),
        dashedBox(4.66, 0.03, 1.01, 0.3),
        boldText(4.72, 0.1, 9, QStringLiteral("Ass:")),
        text(0.06, 0.37, 10, QStringLiteral("SE HOUVER DÉBITO PERDE-SE O DIREITO AO BRINDE.")),
        boldText(0.06, 0.6, 12, QStringLiteral("Troca:")),
        box(0.88, 0.57, 4.79, 0.26),
        box(0.0, 0.87, 3.7, 0.3),
        text(0.06, 0.93, 10, QStringLiteral("Estou enviando as peças a cima para troca")),
        box(3.7, 0.87, 1.97, 0.3),
        text(3.76, 0.93, 10, QStringLiteral("Ass:")),
    };
    right.bands = {aviso, itensDireita, totais, assinaturas, brinde};
    return {{left, right}};
}

} // namespace

std::shared_ptr<const Layout> layout()
{
    // Built on the first call as a function-local static, which C++ initialises once even with
    // concurrent callers; every document then shares this one const layout.
    static const std::shared_ptr<const Layout> sheet = [] {
        auto made = std::make_shared<Layout>();
        made->name = QStringLiteral("FichaDoCliente");
        made->paperInches = QSizeF(kPaperWide, kPaperHigh);
        // Pages print in this order: the registration and contract first, then the settlement
        // lists.
        made->pages = {firstPage(), secondPage()};
        return made;
    }();
    return sheet;
}

} // namespace kav::report::kitsheet
