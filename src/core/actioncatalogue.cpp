/*
 * Holds the fixed list of the program's actions, each with its internal name, menu category and
 * the caption users see, and a smaller list of the actions that the cadperfil profile table has a
 * flag column for. actionCatalogue turns the first list into Qt strings once and hands out the
 * same vector on every call. findCatalogueAction searches that vector by exact name, and
 * refusalForScreen uses the result to name a screen in its refusal. permissionColumn searches only
 * the second list; the access check splices its answer into SQL, and an action absent from that
 * list is open to every profile.
 */
#include "core/actioncatalogue.h"

#include <algorithm>
#include <iterator>

namespace kav {

namespace {

// One row of the catalogue as plain C strings, so the whole table can be a constexpr array;
// actionCatalogue converts each row to a CatalogueAction the first time it is asked.
struct Entry
{
    // The key findCatalogueAction matches exactly, case included: "cadcliente" finds nothing where
    // "CadCliente" does. The same name given to permissionColumn is looked up among the guards, a
    // separate list, so an action is both named and guarded only when it is spelled identically in
    // both places.
    const char *name;
    // Points at one of the category constants below, so rows of one category share the same text.
    const char *category;
    // The text users see; refusalForScreen puts it in the notAllowed message, and falls back to
    // the action's name when no row matches.
    const char *caption;
};

// These seven texts are the only categories the rows use, since every row's category is one of
// these constants, so grouping by category gives at most seven groups.
constexpr const char *cadastros = "Cadastros";
// Converted with fromUtf8 like every row text, so its accented letters come through as long as the
// source is saved as UTF-8.
constexpr const char *operacoes = "Operações";
constexpr const char *relatorios = "Relatorios";
constexpr const char *analises = "Analises";
constexpr const char *integracoes = "Integracoes";
// Used by two rows, the data maintenance and useful telephones screens.
constexpr const char *utilitarios = "Utilitarios";
// Only the PIS/Cofins row uses this category.
constexpr const char *fiscal = "Fiscal";

// The captions are shown as users have always seen them, odd blanks, the two 263s and the one
// caption without a number included: do not tidy them.
constexpr Entry entries[] = {
    {"CadFuncionario", cadastros, "000 - Funcionários/Revenda"},
    {"CadEmpresa", cadastros, "001 - Cadastro da Empresa"},
    {"CadProduto", cadastros, "002 - Cadastro de Produtos"},
    {"CadDepartamento", cadastros, "003 - Cadastro de Departamento"},
    {"CadForncedor", cadastros, "004 - Fornecedores"},
    {"CadCliente", cadastros, "005 - Clientes"},
    {"CadGrupoContas", cadastros, "006 - Grupo de Contas"},
    {"CadContasGerenciais", cadastros, "007 - Contas Gerenciais"},
    {"OpInclusaoVales", operacoes, "008 - Inclusão de Vales"},
    {"OpBaixaVales", operacoes, "009 - Baixa de Vales"},
    {"CadMoedas", cadastros, "010 - Cadastro de Moedas"},
    {"RelAniversariantes", relatorios, "011 - Relação de Aniversariantes"},
    {"RelClientesSemMovimentacao", relatorios, "012 - Relatório de Clientes Sem Movimentação"},
    {"OpVendas", operacoes, "013 - Vendas"},
    {"OpCalculoCustos", operacoes, "014 - Cálculo de Custos"},
    {"OpCaixa", operacoes, "015 - Caixa"},
    {"AnaConsultaComissao", analises, "016 - Consulta de Comissão"},
    {"OpControleCartoesCreditos", operacoes, "017 - Controle de Cartões de Créditos"},
    {"CadUsuario", cadastros, "018 - Cadastro de Usuários"},
    {"OpInclusaoContasPagar", operacoes, "019 - Inclusão de Contas a Pagar"},
    {"OpRecebimentosTitulosEmAberto", operacoes, "020 - Recebimentos de Títulos em Aberto"},
    {"RelContasPagas", relatorios, "021 - Relação de Contas Pagas"},
    {"RelContasPagar", relatorios, "022 - Relação de Contas a Pagar"},
    {"RelRecebimentosCaixa", relatorios, "023 - Relação de Recebimentos do Caixa"},
    {"RelTitulosLiquidados", relatorios, "024 - Relação de Títulos Liquidados"},
    {"AnaResultadoEmpresa", analises, "025 - Resultado da Empresa"},
    {"AnaHistoricoClientes", analises, "026 - Histórico de Clientes"},
    {"CadTabelaPrecos", cadastros, "027 - Tabela de Preços"},
    {"AnaABCClientes", analises, "028 - ABC de Clientes"},
    {"AnaABCServicosProdutos", analises, "029 - ABC de Serviços e Produtos"},
    {"RelComissao", relatorios, "030 - Relação de Comissão"},
    {"RelVendas", relatorios, "031 - Relação de Vendas"},
    {"AnaRelacaoInadimplencia", analises, "032 - Relação de Inadimplencia"},
    {"AnaHistoricoClientes2", analises, "033 - Histórico de Clientes"},
    {"OpCancelamentoPedidos", operacoes, "034 - Cancelamento de Pedidos"},
    {"CadPerfis", cadastros, "035 - Cadastro de Perfis"},
    {"RelEstoque", relatorios, "036 - Relação de Estoque"},
    {"RelPedidos", relatorios, "037 - Relação de Pedidos"},
    {"OpPedidosFuncionarios", operacoes, "038 - Pedidos  Funcionários"},
    {"CadBancos", cadastros, "039 - Cadastro de Bancos"},
    {"CadAgenda", cadastros, "040 - Cadastro de Agenda"},
    {"RelVendasPorTipoPagamento", relatorios, "041 - Relatório de Vendas por Tipo de Pagamento"},
    {"CadParametros", cadastros, "042 - Cadastro de Parâmetros"},
    {"OpEntradaMercadorias", operacoes, "043 - Entrada de Mercadorias"},
    {"AnaProjecaoVendas", analises, "044 - Projeção de Vendas"},
    {"AnaFluxoCaixa", analises, "045 - Fluxo de Caixa"},
    {"CadSecao", cadastros, "046 - Cadastro de Seção"},
    {"AnaVendasProdutos", analises, "047 - Vendas de Produtos"},
    {"RelTitulosEmAberto", relatorios, "048 - Relação de Títulos em Aberto"},
    {"AnaNivelEstoque", analises, "049 - Análise de Nível de Estoque"},
    {"RelInvetario", relatorios, "050 - Relação de Invetário"},
    {"OpGerarInventario", operacoes, "051 - Gerar Inventário"},
    {"OpDigitacaoInventario", operacoes, "052 - Digitação do Inventário"},
    {"OpRelacaoContagem", operacoes, "053 - Relação de Contagem"},
    {"OpAtualizaInventario", operacoes, "054 - Atualiza Inventário"},
    {"RelEntradaMercadorias", relatorios, "055 - Relação de Entrada de Mercadorias"},
    {"OpFolhaPagamento", operacoes, "056 - Folha de Pagamento"},
    {"OpAtualizacaoEstoqueNotaEntrada", operacoes,
     "057 - Atualização de Estoque - Nota de Entrada"},
    {"OpCancelamentoNotaFiscalEntrada", operacoes, "058 - Cancelamento de Nota Fiscal de Entrada"},
    {"AnaGiro", analises, "059 - Análise de Giro"},
    {"OpGeraNotaFiscal", operacoes, "060 - Gera Nota Fiscal"},
    {"AnaPrazos", analises, "061 - Análise de Prazos"},
    {"AnaVendasPorCidade", analises, "062 - Análise de Vendas por Cidade"},
    {"RelFornecedores", relatorios, "063 - Relação de Fornecedores"},
    {"RelProdutosPorFornecedor", relatorios, "064 - Relação de Produtos por Fornecedor"},
    {"AnaVendasPorFornecedor", analises, "065 - Análise de Vendas por Fornecedor"},
    {"AnaVendasPorDepartamento", analises, "066 - Análise de Vendas por Departamento"},
    {"AnaVendasPorSecao", analises, "067 - Análise de Vendas por Seção"},
    {"AnaRelacaoProdutosSemVendas", analises, "068 - Relação de Produtos sem Vendas"},
    {"IntGeradorDIEF", integracoes, "069 - Gerador DIEF"},
    {"AnaLucratividadePorItens", analises, "070 - Análise de Lucratividade Por Itens"},
    {"AnaLucratividadePorSecao", analises, "071 - Análise de Lucratividade por Seção"},
    {"OpDigitacaoBlocoSerieD", operacoes, "072 - Digitação do Bloco Série \"D\""},
    {"OpLancamentoAvulsoContasReceber", operacoes, "073 - Lancamento Avulso de Contas a Receber"},
    {"AnaPontoEquilibrio", analises, "074 - Análise de Ponto de Equilíbrio"},
    {"OpEmissaoNFe", operacoes, "075 - Emissão da NF-e"},
    {"AnaLivroCaixa", analises, "076 - Livro Caixa"},
    {"RelInventario", relatorios, "077 - Relação de Inventário"},
    {"IntSistemaLider", integracoes, "078 - Integração com o Sistema da Líder"},
    {"IntSistemaFortes", integracoes, "079 - Integração Sistema Fortes"},
    {"OpGerarNFe", operacoes, "080 - Gerar NF-e"},
    {"OpCancelamentoNotasSaida", operacoes, "081 - Cancelamento de Notas de Saída"},
    {"AnaConsultaCliente", analises, "082 - Consulta de Cliente"},
    {"OpRelacaoConferenciaEstoque", operacoes, "083 - Relação de Conferencia de Estoque"},
    {"OpRetornoNotaNegociar", operacoes, "084 - Retorno da Nota Negociar"},
    {"OpDigitacaoNotasFiscalNegociar", operacoes, "085 - Digitação de Notas Fiscal a Negociar"},
    {"OpVisualizarNotaFiscalSaida", operacoes, "086 - Visualizar Nota Fiscal de Saída"},
    {"RelMovimentacaoFiscal", relatorios, "087 - Relatório de Movimentação Fiscal"},
    {"OpAtualizacaoNFe", operacoes, "088 - Atualização NFe"},
    {"CadLayoutNF", cadastros, "089 - Cadastro de Layout NF"},
    {"OpGeradorNotasServicos", operacoes, "090 - Gerador de Notas de Serviços"},
    {"AnaExtratoProdutos", analises, "091 - Extrato de Produtos"},
    {"OpReguladorEstoque", operacoes, "092 - Regulador de Estoque"},
    {"RelNotasFiscaisSaidas", relatorios, "093 - Relação de Notas Fiscais de Saídas"},
    {"OpPedidoCompra", operacoes, "094 - Pedido de Compra"},
    {"AnaNotasEntradasSaidas", analises, "095 - Análise de Notas de Entradas e Saídas"},
    {"CadMateriaPrima", cadastros, "096 - Cadastro de Matéria-Prima"},
    {"CadProdutoInacabado", cadastros, "097 - Cadastro de Produto Inacabado"},
    {"OpMontagemProdutos", operacoes, "098 - Montagem de Produtos"},
    {"OpMontagemProdutoInacabado", operacoes, "099 - Montagem do Produto Inacabado"},
    {"OpFichaProducao", operacoes, "100 - Ficha de Produção"},
    {"CadChequesProprios", cadastros, "101 - Cadastro de Cheques Próprios"},
    {"RelChequesPropriosUtilizados", relatorios, "102 - Relação de Cheques Próprios Utilizados"},
    {"RelCaixa", relatorios, "103 - Relatório do Caixa"},
    {"CadContaContabil", cadastros, "104 - Cadastro de Conta Contábil"},
    {"AnaExtratoBancario", analises, "105 - Extrato Bancário"},
    {"OpLancamentoExtratoBancario", operacoes, "106 - Lançamento de Extrato Bancário"},
    {"CadCarregamentos", cadastros, "107 - Cadastro de Carregamentos"},
    {"OpMontagemCarregamentos", operacoes, "108 - Montagem de Carregamentos"},
    {"OpCancelamentoCarregamentos", operacoes, "109 - Cancelamento de Carregamentos"},
    {"OpImpressaoPedidoPorCarregamento", operacoes, "110 - Impressão de Pedido por Carregamento"},
    {"RelOSsPendentes", relatorios, "111 - Relação de OS's Pendentes"},
    {"OpFinalizaOS", operacoes, "112 - Finaliza \"OS\""},
    {"OpGeradorOS", operacoes, "113 - Gerador de \"OS\""},
    {"OpBaixaContasPagar", operacoes, "114 - Baixa de Contas a Pagar"},
    {"OpNovaMontagemProdutoFinal", operacoes, "115 - Nova Montagem de Produto Final"},
    {"OpNovaMontagemProdutoInacabado", operacoes, "116 - Nova Montagem de Produto Inacabado"},
    {"OpFichaProducaoNova", operacoes, "117 - Ficha de Produção - Nova"},
    {"AnaConsultaPortadorTitulo", analises, "118 - Consulta Portador do Título"},
    {"RelPedidosFuncionarios", relatorios, "119 - Relação de Pedidos de Funcionários"},
    {"OpControleCheques", operacoes, "120 - Controle de Cheques"},
    {"OpManutencaoCheques", operacoes, "121 - Manutenção de Cheques"},
    {"CadCorrentista", cadastros, "122 - Cadastro de Correntista"},
    {"AnaLiquidacaoContasPagar", analises, "123 - Análise de Liquidação de Contas a Pagar"},
    {"OpLancamentoParcelasContasPagar", operacoes, "124 - Lançamento de Parcelas Contas a Pagar"},
    {"OpDARF", operacoes, "125 - DARF"},
    {"OpCustodiaCheques", operacoes, "126 - Custódia de Cheques"},
    {"OpDepositoCheques", operacoes, "127 - Depósito de Cheques"},
    {"OpCartaCobranca", operacoes, "128 - Carta de Cobrança"},
    {"RelCustodias", relatorios, "129 - Relação de Custódias"},
    {"OpImpressaoCarne", operacoes, "130 - Impressão de Carnê"},
    {"RelDepositosCheques", relatorios, "131 - Relatório de Depósitos de Cheques"},
    {"RelChequesDevolvidos", relatorios, "132 - Relação de Cheques Devolvidos"},
    {"RelChequesPagamentoFornecedor", relatorios,
     "133 - Relação de Cheques de Pagamento a Fornecedor"},
    {"OpConciliacaoCheques", operacoes, "134 - Conciliação de Cheques"},
    {"AnaConsumoClientesXProdutos", analises, "135 - Consumo de Clientes X Produtos"},
    {"RelCreditosFornecedores", relatorios, "136 - Relação de Créditos de Fornecedores"},
    {"OpConferenciaEstoque", operacoes, "137 - Conferência de Estoque"},
    {"OpListaInventario", operacoes, "138 - Lista de Inventário"},
    {"OpAtualizaContagem", operacoes, "139 - Atualiza Contagem"},
    {"RelCartaoCredito", relatorios, "140 - Relação de Cartão de Crédito"},
    {"OpRetiradaAvulsaMateriaPrima", operacoes, "141 - Retirada Avulsa de Matéria-prima"},
    {"RelMovimentacoesPorPeriodo", relatorios, "142 - Relatório de Movimentações por Período"},
    {"AnaDespesas", analises, "143 - Análise de Despesas"},
    {"OpCaixaSimples", operacoes, "144 - Caixa Simples"},
    {"CadRamosAtividade", cadastros, "145 - Cadastro de Ramos de Atividade"},
    {"RelDataEntrega", relatorios, "146 - Relatório de Data de Entrega"},
    {"AnaVendasPorVendedor", analises, "147 - Análise Vendas por Vendedor"},
    {"CadAlterarCliente", cadastros, "148 - Alterar Cliente"},
    {"OpTrocaMercadoria", operacoes, "149 - Troca de Mercadoria"},
    {"RelCreditoClientes", relatorios, "150 - Relação de Crédito de Clientes"},
    {"OpDepositoEmDinheiro", operacoes, "151 - Depósito em Dinheiro"},
    {"AnaContasReceberPorVendedor", analises, "152 - Análise de Contas Receber por Vendedor"},
    {"RelClientePorRamoAtividade", relatorios, "153 - Relação Cliente Por Ramo de Atividade"},
    {"OpRecalculoEstoque", operacoes, "154 - Recalculo de Estoque"},
    {"AnaPositivacaoClientes", analises, "155 - Análise de Positivação de Clientes"},
    {"AnaLucratividadePorPedido", analises, "156 - Análise de Lucratividade por Pedido"},
    {"RelReabastecimento", relatorios, "157 - Relatório de Reabastecimento"},
    {"OpBaixaComissaoPorQuitacao", operacoes, "158 - Baixa de Comissão por Quitação"},
    {"OpManutencaoTitulos", operacoes, "159 - Manutenção de Títulos"},
    {"RelPorEspeciePagamento", relatorios, "160 - Relação por Espécie de Pagamento"},
    {"OpCreditoChequeProprioCaixa", operacoes, "161 - Crédito de Cheque Próprio no Caixa"},
    {"AnaLiberacaoPrecos", analises, "162 - Análise de Liberação de Preços"},
    {"OpCreditoEmDinheiroCaixa", operacoes, "163 - Crédito em Dinheiro no Caixa"},
    {"AnaExtratoContasGerenciais", analises, "164 - Extrato de Contas Gerenciais"},
    {"OpReciboAvulsoServico", operacoes, "165 - Recibo Avulso de Serviço"},
    {"OpLancamentoCreditoClienteAvulso", operacoes,
     "166 - Lançamento de Crédito de Cliente Avulso"},
    {"OpDevolucaoChequesCliente", operacoes, "167 - Devolução de Cheques ao Cliente"},
    {"OpTransferenciaNumerarios", operacoes, "168 - Transferência de Numerários"},
    {"OpDespesasFuncionario", operacoes, "169 - Despesas do Funcionário"},
    {"AnaPerformanceProdutos", analises, "170 - Análise de Performance de Produtos"},
    {"AnaFinanciamentoPRICE", analises, "171 - Análise de Financiamento PRICE"},
    {"OpRelacaoControlePedido", operacoes, "172 - Relação de Controle de Pedido"},
    {"RelRetiradaAvulsaAvarias", relatorios, "173 - Relação de Retirada Avulsa de Avarias"},
    {"AnaMovimentoCaixa", analises, "174 - Movimento do Caixa"},
    {"OpLancamentoProdutosPorCarregamento", operacoes,
     "175 - Lançamento de Produtos por Carregamento"},
    {"OpLancamentoDespesasViagem", operacoes, "176 - Lançamento  de Despesas de Viagem"},
    {"OpLancamentoValesViagens", operacoes, "177 - Lançamento de Vales de Viagens"},
    {"RelDevolucao", relatorios, "178 - Relação de Devolução"},
    {"RelRenovacaoGarantia", relatorios, "179 - Relação de Renovação Garantia"},
    {"RelFabricacoes", relatorios, "180 - Relatório de Fabricações"},
    {"RelRecibosAvulso", relatorios, "181 - Relação de Recibos Avulso"},
    {"IntSysPDV", integracoes, "182 - Integração SysPDV"},
    {"RelClientesPorVendedor", relatorios, "183 - Relação de Clientes por Vendedor"},
    {"CadSubSecao", cadastros, "184 - Cadastro de Sub-Seção"},
    {"OpManutencaoComissao", operacoes, "185 - Manutenção de Comissão "},
    {"OpAcertoComissao", operacoes, "186 - Acerto de Comissão"},
    {"OpImprimirEtiqueta", operacoes, "187 - Imprimir Etiqueta"},
    {"AnaPickingDespesasReceitas", analises, "188 - Análise de Picking de Despesas e Receitas"},
    {"AnaLogSistema", analises, "189 - Análise de Log do Sistema"},
    {"RelClientes", relatorios, "190 - Relação de Clientes"},
    {"RelProdutosCarregadosPorPeriodo", relatorios,
     "191 - Relação de Produtos Carregados por Período"},
    {"RelMateriaPrima", relatorios, "192 - Relação de Matéria-Prima"},
    {"RelProducao", relatorios, "193 - Relação de Produção"},
    {"OpProcessoProducao", operacoes, "194 - Processo de Produção"},
    {"OpRotinaDiariaProducao", operacoes, "195 - Rotina Diária de Produção"},
    {"CadReparticoes", cadastros, "196 - Cadastro de Repartições"},
    {"OpRoteiroProducao", operacoes, "197 - Roteiro de Produção"},
    {"OpImpressaoCarteirinhas", operacoes, "198 - Impressão de Carteirinhas"},
    {"OpCertificadoClienteEspecial", operacoes, "199 - Certificado de Cliente Especial"},
    {"OpClassificacaoComissaoPorQuitacao", operacoes,
     "200 - Classificação de Comissão por Quitação"},
    {"CadCores", cadastros, "201 - Cadastro de Cores"},
    {"AnaDesempenhoComissao", analises, "202 - Análise de Desempenho de Comissão"},
    {"OpClassificacaoComissao", operacoes, "203 - Classificação de Comissão"},
    {"CadPadroes", cadastros, "204 - Cadastro de Padrões"},
    {"CadGrade", cadastros, "205 - Cadastro de Grade"},
    {"OpEdicaoNotasEntradas", operacoes, "206 - Edição de Notas de Entradas"},
    {"OpControleInjetora", operacoes, "207 - Controle da Injetora"},
    {"OpEmissaoReciboAvulso", operacoes, "208 - Emissão de Recibo Avulso"},
    {"AnaDemonstrativoResultado", analises, "209 - Demonstrativo de Resultado"},
    {"AnaVendasItensXVendedor", analises, "210 - Vendas Itens X Vendedor"},
    {"AnaItensVendidosPorPeriodo", analises, "211 - Itens Vendidos por Período"},
    {"IntImportaSYSPDV", integracoes, "212 - Importa SYSPDV"},
    {"CadUnidadesMedidas", cadastros, "213 - Unidades de Medidas"},
    {"OpCorvale", operacoes, "214 - Corvale"},
    {"OpRegistroApuracaoICMS", operacoes, "215 - Registro de Apuração de ICMS"},
    {"OpAlterarPedido", operacoes, "216 - Alterar Pedido"},
    {"OpControleRecuperacaoPecas", operacoes, "217 - Controle de Recuperação de Peças"},
    {"OpRegistroEntradasSaidas", operacoes, "218 - Registro de Entradas e Saídas"},
    {"IntImportarMFD", integracoes, "219 - Importar MFD"},
    {"CadListaPresentes", cadastros, "220 - Lista de Presentes"},
    {"OpRecalculoLucroPedidos", operacoes, "221 - Recálculo de Lucro dos pedidos"},
    {"OpRecalculoECF", operacoes, "222 - Recálculo ECF"},
    {"CadFichaTecnicaProduto", cadastros, "223 - Ficha Técnica de Produto"},
    {"RelCompraProdutos", relatorios, "224 - Relatório de Compra de Produtos"},
    {"IntImportarInventarioDIEF", integracoes, "225 - Importar Inventário DIEF"},
    {"RelEstoquePorDeposito", relatorios, "226 - Relatório de Estoque por Depósito"},
    {"CadDeposito", cadastros, "227 - Cadastro de Depósito"},
    {"RelNotasSaidas", relatorios, "228 - Relatório Notas de Saídas"},
    {"AnaVendasPorCidade2", analises, "229 - Análise de Vendas por Cidade"},
    {"OpReducoesZ", operacoes, "230 - Reduções Z"},
    {"FisApuracaoPISCofins", fiscal, "231 - Apuração PIS/Cofins"},
    {"UtilManutencaoDados", utilitarios, "232 - Manutenção de Dados"},
    {"CadModelo", cadastros, "233 - Cadastro de Modelo"},
    {"AnaConsultaVeiculo", analises, "234 - Consulta Veículo"},
    {"CadTermoResponsabilidade", cadastros, "235 - Termo de Responsabilidade"},
    {"RelProdutosPorSecao", relatorios, "236 - Relação de Produtos por Seção"},
    {"CadConsorcio", cadastros, "237 - Consórcio"},
    {"CadContadores", cadastros, "238 - Cadastro de Contadores"},
    {"CadMetasVendas", cadastros, "239 - Cadastro de Metas de Vendas"},
    {"OpCartaCorrecaoEletronica", operacoes, "240 - Carta de Correçao Eletrônica"},
    {"AnaComparativoAnual", analises, "241 - Comparativo Anual"},
    {"OpConferenciaCadastroProdutoPISCofins", operacoes,
     "242 - Conferência de Cadastro de Produto PIS/Cofins"},
    {"AnaPickingFaturamentoPorHora", analises, "243 - Análise de Picking de Faturamento por Hora"},
    {"AnaJurosPagos", analises, "244 - Análise de Juros Pagos"},
    {"CadFormaPagamento", cadastros, "245 - Cadastro de Forma de Pagamento"},
    {"OpVendaVeiculos", operacoes, "246 - Venda de Veículos"},
    {"AnaDespesasFuncionarios", analises, "247 - Despesas de Funcionários"},
    {"AnaInvestimentosEmMercadorias", analises, "248 - Investimentos em Mercadorias"},
    {"AnaVendasPecas", analises, "249 - Vendas de Peças"},
    {"AnaEstoqueVeiculo", analises, "250 - Estoque Veículo"},
    {"AnaRelacaoConsumo", analises, "251 - Relação de Consumo"},
    {"AnaSaldosFinanceiros", analises, "252 - Saldos Financeiros"},
    {"CadMarcas", cadastros, "253 - Cadastro de Marcas"},
    {"UtilTelefonesUteis", utilitarios, "254 - Telefones Úteis"},
    {"IntBaixaAutomaticaBoletosCaixa", integracoes, "255 - Baixa Automática de Boletos da Caixa"},
    {"AnaPatrimonial", analises, "256 - Análise Patrimonial"},
    {"AnaRupturas", analises, "257 - Análise de Rupturas"},
    {"CadTabelasPrecos", cadastros, "258 - Cadastro de Tabelas de Preços"},
    {"AnaMix", analises, "259 - Análise de Mix"},
    {"CadRotasVendas", cadastros, "260 - Rotas de Vendas"},
    {"AnaDashBoard", analises, "261 - Dash Board"},
    {"CadTabelaMetas", cadastros, "262 - Tabela de Metas"},
    {"RelComissoesPagas", relatorios, "263 - Relatório de Comissões Pagas"},
    {"OpGeradorParcelasContasReceber", operacoes, "264 - Gerador de Parcelas Contas a Receber"},
    {"OpComissoesBrenvik", operacoes, "Comissões (Brenvik)"},
    {"OpProgramaPontos", operacoes, "263 - Programa de pontos"},
};

// The actions that cadperfil has a flag for. Column names come only from here, which is what
// lets the access check splice them into its statement.
struct Guard
{
    // Matched exactly, case included, against the name permissionColumn is given.
    const char *action;
    // A cadperfil column name. profileAllows selects it by splicing it into its statement text, so
    // only fixed ASCII names like these belong here.
    const char *column;
};

// Twelve actions have a flag column. profileAllows grants every action missing here to every
// profile, whatever the profile's code. A row added here starts refusing that action to profiles
// whose column does not read S, and the column must exist in cadperfil, or the select fails with a
// DbError.
constexpr Guard guards[] = {
    {"CadFuncionario", "cadfuncionario"},
    {"CadEmpresa", "cadempresa"},
    {"CadProduto", "cadproduto"},
    {"CadDepartamento", "caddepartamento"},
    {"CadForncedor", "cadforncedor"},
    {"CadCliente", "cadclient"},
    {"CadGrupoContas", "cadgrupoconta"},
    {"CadContasGerenciais", "cadcontagerencial"},
    {"OpInclusaoVales", "opinvale"},
    {"OpBaixaVales", "opbaixavale"},
    {"RelAniversariantes", "relaniversario"},
    {"RelClientesSemMovimentacao", "relclientessemmovimentacao"},
};

} // namespace

// The catalogue in the order of the entries array, built once and returned by reference. The
// reference and pointers into it stay valid for the rest of the program, because nothing changes
// the vector after it is built.
const std::vector<CatalogueAction> &actionCatalogue()
{
    // A function-local static is initialized on the first call only, and C++ runs that
    // initialization exactly once even when several threads reach it together.
    static const std::vector<CatalogueAction> catalogue = [] {
        std::vector<CatalogueAction> actions;
        // std::size gives the array's row count at compile time, so the vector holds all rows
        // without growing.
        actions.reserve(std::size(entries));
        // fromUtf8 decodes accented captions such as "Funcionários". Rows are copied in array
        // order, so the vector keeps the array's order, including the row without a number near
        // the end.
        for (const Entry &entry : entries)
            actions.push_back({QString::fromUtf8(entry.name), QString::fromUtf8(entry.category),
                               QString::fromUtf8(entry.caption)});
        return actions;
    }();
    return catalogue;
}

// A linear search over the catalogue; with a repeated name the first row wins. The pointer aims
// into the static vector, so it is not freed by the caller and stays valid. nullptr means no row
// has that exact name, and refusalForScreen then shows the raw action name.
const CatalogueAction *findCatalogueAction(const QString &actionName)
{
    const auto &catalogue = actionCatalogue();
    // QString equality is case-sensitive and does not trim, so " CadCliente" matches nothing.
    const auto found = std::find_if(
        catalogue.begin(), catalogue.end(),
        [&](const CatalogueAction &action) { return action.name == actionName; });
    // &*found turns the iterator into a plain pointer to the element.
    return found == catalogue.end() ? nullptr : &*found;
}

// Answers only from guards, not from the catalogue, so an action can be guarded without a
// catalogue row and the other way round. The column of the first matching guard is returned;
// nothing means the action has no flag, and profileAllows grants it.
std::optional<QString> permissionColumn(const QString &actionName)
{
    for (const Guard &guard : guards) {
        // guard.action is ASCII, so comparing through QLatin1String needs no conversion, and the
        // match is exact and case-sensitive.
        if (actionName == QLatin1String(guard.action))
            return QString::fromLatin1(guard.column);
    }
    // For example, "CadCliente" gives "cadclient", while "OpVendas" has a catalogue row but no
    // guard, so it gives nothing and profileAllows grants it to every profile.
    return std::nullopt;
}

} // namespace kav
