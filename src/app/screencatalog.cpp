/*
 * Holds the program's two static catalogues of screens: the ribbon's buttons, with tab, group,
 * caption, class name, symbol and colour, and the screen kinds, each with its class name, title,
 * further fields and a factory that builds the screen from the application context. Each ribbon
 * entry's class name also appears in screenKinds, so a button's class can be looked up through
 * screenKind. Both lists are function-local statics, built once on first call, and the returned
 * references and pointers stay valid for the rest of the run.
 */
#include "app/screencatalog.h"

#include "app/frmcopiaseguranca.h"
#include "app/frmrestauracopia.h"
#include "blocks/frmmontablocos.h"
#include "blocks/frmprestacontasdireto.h"
#include "kits/frmmotakits.h"
#include "registries/frmcadastroempresa.h"
#include "registries/frmcadbancos.h"
#include "registries/frmcadclientes.h"
#include "registries/frmcadfornecedor.h"
#include "registries/frmcadfunc.h"
#include "registries/frmcadprodutos.h"
#include "registries/frmcadrotas.h"
#include "registries/frmcadveiculos.h"
#include "registries/frmpromocoes.h"
#include "registries/frmcadusuario.h"
#include "reports/frmrelclientes.h"
#include "reports/frmrelrotas.h"
#include "reports/frmvendarepresentante.h"
#include "core/accessrights.h"

namespace kav {

const QList<RibbonEntry> &ribbonLayout()
{
    // The colours tie each group's tiles together; orange marks the operations and purple is
    // shared by the database tools and the reports.
    static const QColor blue(0x2f, 0x6d, 0xb5);
    static const QColor green(0x3c, 0x8d, 0x4f);
    static const QColor orange(0xd9, 0x7a, 0x1e);
    static const QColor purple(0x7a, 0x4f, 0xa8);
    static const QColor teal(0x1f, 0x8a, 0x8a);
    // Ribbon::addButton creates tabs and groups on first use, so when entries are added in this
    // order the first entry of a tab or group fixes where it stands.
    static const QList<RibbonEntry> entries = {
        {"Cadastros", "Empresa", "Empresa", "TfrmCadastroEmpresa", QChar(0x2302), blue},
        {"Cadastros", "Empresa", "Representante", "TfrmCadFunc", QChar(0x263A), blue},
        {"Cadastros", "Empresa", "Usuários", "TfrmCadUsuario", QChar(0x263B), blue},
        {"Cadastros", "Empresa", "Veículos", "TfrmCadVeiculos", QChar(0x2699), blue},
        {"Cadastros", "Empresa", "Rotas", "TfrmCadRotas", QChar(0x2691), blue},
        {"Cadastros", "Empresa", "Bancos", "TfrmCadBancos", QChar(0x0024), blue},
        {"Cadastros", "Banco de Dados", "Cópia de Segurança", "TfrmCopiaSeguranca", QChar(0x21E9),
         purple},
        {"Cadastros", "Banco de Dados", "Restaurar Cópia", "TfrmRestauraCopia", QChar(0x21BA),
         purple},
        {"Cadastros", "Produtos", "Produtos", "TfrmCadProdutos", QChar(0x273F), green},
        {"Cadastros", "Cadastros Gerenciais", "Clientes", "TfrmCadClientes", QChar(0x260E), teal},
        {"Cadastros", "Cadastros Gerenciais", "Fornecedores", "TfrmCadFornecedor", QChar(0x2692),
         teal},
        {"Operações", "Kits", "Montagem de kits", "TfrmMotaKits", QChar(0x25A6), orange},
        {"Operações", "Kits", "Montagem de Blocos", "TfrmMontaBlocos", QChar(0x25A3), orange},
        {"Operações", "Kits", "Prestação de Contas", "TfrmPrestaContasDireto", QChar(0x2713), orange},
        {"Operações", "Kits", "Promoções", "TfrmPromocoes", QChar(0x2605), orange},
        {"Relatórios", "Relatórios", "Vendas por Rotas", "TfrmRelRotas", QChar(0x2261), purple},
        {"Relatórios", "Relatórios", "Vendas por Representante", "TfrmVendaRepresentante",
         QChar(0x2637), purple},
        {"Relatórios", "Relatórios", "Relação de Clientes", "TfrmRelClientes", QChar(0x2709), purple},
    };
    return entries;
}

const QList<ScreenKind> &screenKinds()
{
    // Each factory builds a new screen only when called, so listing a kind costs nothing until the
    // screen is opened.
    static const QList<ScreenKind> kinds = {
        {"TfrmCadFunc", "Cadastro de Representantes", "CadFuncionario", false, true,
         [](AppContext c) -> QWidget * { return new TfrmCadFunc(c); }},
        // Whoever opens the users registry can set any profile and any password, so only
        // profile 1 may; everybody else changes their own password through Trocar Senha.
        {"TfrmCadUsuario", "Cadastro de Usuários", "CadUsuario", true, true,
         [](AppContext c) -> QWidget * { return new TfrmCadUsuario(c); },
         accessText::administratorsOnlyUsers},
        {"TfrmCadBancos", "Cadastro de Bancos", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmCadBancos(c); }},
        {"TfrmCadVeiculos", "Cadastro de Veículos", "", false, false,
         [](AppContext c) -> QWidget * { return new TfrmCadVeiculos(c); }},
        {"TfrmCadRotas", "Cadastro de Rotas", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmCadRotas(c); }},
        {"TfrmMotaKits", "Montagem de Kists", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmMotaKits(c); }},
        {"TfrmMontaBlocos", "Montagem de Blocos", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmMontaBlocos(c); }},
        {"TfrmPrestaContasDireto", "Prestação de Contas", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmPrestaContasDireto(c); }},
        {"TfrmCadProdutos", "Cadastro de Produtos", "CadProduto", false, true,
         [](AppContext c) -> QWidget * { return new TfrmCadProdutos(c); }},
        {"TfrmCadClientes", "Cadastro de Clientes", "CadCliente", false, true,
         [](AppContext c) -> QWidget * { return new TfrmCadClientes(c); }},
        {"TfrmCadastroEmpresa", "Cadastro da Empresa", "CadEmpresa", true, true,
         [](AppContext c) -> QWidget * { return new TfrmCadastroEmpresa(c); }},
        {"TfrmCadFornecedor", "Cadastro de Fornecedores", "CadForncedor", false, true,
         [](AppContext c) -> QWidget * { return new TfrmCadFornecedor(c); }},
        {"TfrmPromocoes", "Promoções", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmPromocoes(c); }},
        {"TfrmRelRotas", "Relação de Vendas por Rota", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmRelRotas(c); }},
        {"TfrmVendaRepresentante", "Vendas por Representantes", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmVendaRepresentante(c); }},
        {"TfrmRelClientes", "Relação de Clientes", "", false, true,
         [](AppContext c) -> QWidget * { return new TfrmRelClientes(c); }},
        {"TfrmCopiaSeguranca", "Cópia de Segurança", "", true, true,
         [](AppContext c) -> QWidget * { return new TfrmCopiaSeguranca(c); },
         accessText::administratorsOnlyBackup},
        {"TfrmRestauraCopia", "Restaurar Cópia", "", true, true,
         [](AppContext c) -> QWidget * { return new TfrmRestauraCopia(c); },
         accessText::administratorsOnlyBackup},
    };
    return kinds;
}

// A linear search in list order: a repeated class name would always resolve to its first entry,
// and an unknown name gives null, which callers must check.
const ScreenKind *screenKind(const QString &className)
{
    for (const ScreenKind &kind : screenKinds()) {
        if (kind.className == className)
            return &kind;
    }
    return nullptr;
}

} // namespace kav
