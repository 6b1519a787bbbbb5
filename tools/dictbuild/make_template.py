#!/usr/bin/python3
# Makes the dictionary-source template 辞書新規作成.XLS (run once by hand; the build only copies it):
#   apt-get install -y --no-install-recommends python3-xlwt && /usr/bin/python3 make_template.py
# Row 1 is the title, row 2 the column captions; a source's entries start in row 3, one a row, in the
# fifteen columns the dictionary library reads.
import xlwt

CAPTIONS = ['読み', '日本語標準表記', '品詞', '日本語同義語', '英語標準表記１', '品詞', '英語標準表記２', '品詞',
            '英語同義語', '解説', '図ファイル名', '', '', '', '分野・出典']
WIDTHS = [16, 24, 6, 24, 24, 6, 24, 6, 24, 40, 20, 4, 4, 4, 16]

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('辞書ソース')
bold = xlwt.easyxf('font: bold on')
sheet.write(0, 0, 'QV5辞書ソース（3行目から1行に1見出しを入力してください）', bold)
for col, (caption, width) in enumerate(zip(CAPTIONS, WIDTHS)):
    sheet.write(1, col, caption, bold)
    sheet.col(col).width = 256 * width
sheet.set_panes_frozen(True)
sheet.set_horz_split_pos(2)
book.save('辞書新規作成.XLS')
