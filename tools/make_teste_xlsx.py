#!/usr/bin/env python3
"""Writes the default goods declaration template, config/teste.xlsx.

The program fills D3, F3, I3, D5, C7, G7, the item rows from row 11 down (columns A to E) and
H50; everything else here is the form around them. Run with Debian's python3-openpyxl:
    /usr/bin/python3 tools/make_teste_xlsx.py config/teste.xlsx
"""
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.worksheet.page import PageMargins

MONEY = '#,##0.00'
thin = Side(style='thin', color='000000')
boxed = Border(left=thin, right=thin, top=thin, bottom=thin)
under = Border(bottom=thin)
bold = Font(name='Liberation Sans', size=10, bold=True)
plain = Font(name='Liberation Sans', size=10)
grey = PatternFill('solid', fgColor='D9D9D9')

wb = Workbook()
ws = wb.active
ws.title = 'Declaração'
# The printed totals follow whatever the program wrote, in any spreadsheet program.
wb.calculation.fullCalcOnLoad = True

for column, width in zip('ABCDEFGHI', (34, 14, 8, 34, 16, 14, 14, 12, 14)):
    ws.column_dimensions[column].width = width

ws.merge_cells('A1:I1')
ws['A1'] = 'DECLARAÇÃO DE MERCADORIA'
ws['A1'].font = Font(name='Liberation Sans', size=16, bold=True)
ws['A1'].alignment = Alignment(horizontal='center')
ws['A2'] = ('Mercadoria em consignação, sem valor comercial de venda, transportada pelo '
            'representante abaixo para entrega a revendedoras da rota.')
ws['A2'].font = Font(name='Liberation Sans', size=9, italic=True)

labels = {'C3': 'Qtd. de kits:', 'E3': 'Rota:', 'H3': 'Saída:', 'C5': 'Representante:',
          'B7': 'CPF:', 'F7': 'Kit:', 'A4': 'Remetente:', 'H8': 'Total declarado:'}
for cell, text in labels.items():
    ws[cell] = text
    ws[cell].font = bold
    ws[cell].alignment = Alignment(horizontal='right')
for cell in ('D3', 'F3', 'I3', 'D5', 'C7', 'G7', 'B4'):
    ws[cell].border = under
    ws[cell].font = plain
ws['D3'].alignment = Alignment(horizontal='left')
ws.merge_cells('B4:E4')
ws.merge_cells('D5:G5')
ws.merge_cells('G7:I7')

headings = ('Descrição', 'Valor unitário', 'Qtd.', 'Mercadoria', 'Valor declarado')
for column, text in zip('ABCDE', headings):
    cell = ws[f'{column}10']
    cell.value = text
    cell.font = bold
    cell.fill = grey
    cell.border = boxed
    cell.alignment = Alignment(horizontal='center')
ws['E9'] = '(70% do valor)'
ws['E9'].font = Font(name='Liberation Sans', size=8, italic=True)
ws['E9'].alignment = Alignment(horizontal='center')

# The item rows the form prints framed; a longer kit goes on below them.
for row in range(11, 49):
    for column in 'ABCDE':
        cell = ws[f'{column}{row}']
        cell.border = boxed
        cell.font = plain
        if column in 'BE':
            cell.number_format = MONEY
ws['I8'] = '=SUMPRODUCT(C11:C1000,E11:E1000)'
ws['I8'].number_format = MONEY
ws['I8'].font = bold
ws['I8'].border = boxed

ws['F50'] = 'Data:'
ws['F50'].font = bold
ws['F50'].alignment = Alignment(horizontal='right')
ws['G50'] = '____/____/'
ws['G50'].alignment = Alignment(horizontal='right')
ws['H50'].font = plain
ws['H50'].alignment = Alignment(horizontal='left')
ws['F53'] = 'Assinatura do representante:'
ws['F53'].font = bold
ws['F53'].alignment = Alignment(horizontal='right')
for column in 'GHI':
    ws[f'{column}53'].border = under

ws.page_setup.orientation = 'portrait'
ws.page_setup.paperSize = ws.PAPERSIZE_A4
ws.page_setup.fitToWidth = 1
ws.page_setup.fitToHeight = 0
ws.sheet_properties.pageSetUpPr.fitToPage = True
ws.page_margins = PageMargins(left=0.4, right=0.4, top=0.5, bottom=0.5)
ws.print_title_rows = '10:10'

notes = wb.create_sheet('Instruções')
notes['A1'] = 'Modelo da Declaração de Mercadoria do Kavelor.'
notes['A2'] = ('O programa preenche a primeira planilha: D3, F3, I3, D5, C7, G7, as linhas '
               'de itens a partir da 11 (colunas A a E) e H50. O resto pode ser ajustado.')
notes.column_dimensions['A'].width = 110

wb.save(sys.argv[1] if len(sys.argv) > 1 else 'config/teste.xlsx')
