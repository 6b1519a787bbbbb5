#!/usr/bin/env python3
"""Writes fixture.docx, the document of the Word window's tests: a paragraph with a bold term, a 2x2
table (one cell with two paragraphs), and a closing paragraph; and ruby.docx, one paragraph with a term
under a reading (furigana). Run it from this folder: python3 make_fixture.py"""

import zipfile

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'

CONTENT_TYPES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>'''

RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>'''


def run(text, bold=False):
    props = '<w:rPr><w:b/></w:rPr>' if bold else ''
    return f'<w:r>{props}<w:t xml:space="preserve">{text}</w:t></w:r>'


def para(*runs):
    return '<w:p>' + ''.join(runs) + '</w:p>'


def cell(*paras):
    return '<w:tc>' + ''.join(paras) + '</w:tc>'


BODY = ''.join([
    # paragraph 1: 電動機 at 0, a bold ダイオード, 接地 at 10
    para(run('電動機の'), run('ダイオード', bold=True), run('を接地する。')),
    # the table: paragraphs 2 to 7 (cells 2, 3+4, row end 5; cells 6, 7, row end 8)
    '<w:tbl>',
    '<w:tr>' + cell(para(run('軸受'))) + cell(para(run('ポンプと')), para(run('ダイオード'))) + '</w:tr>',
    '<w:tr>' + cell(para(run('揚水機'))) + cell(para()) + '</w:tr>',
    '</w:tbl>',
    # paragraph 9
    para(run('最後にモータとポンプ')),
])



def ruby(base, reading):
    return ('<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val="distributeSpace"/><w:hps w:val="10"/>'
            '<w:hpsRaise w:val="18"/><w:hpsBaseText w:val="21"/><w:lid w:val="ja-JP"/></w:rubyPr>'
            f'<w:rt><w:r><w:rPr><w:sz w:val="10"/></w:rPr><w:t>{reading}</w:t></w:r></w:rt>'
            f'<w:rubyBase><w:r><w:t>{base}</w:t></w:r></w:rubyBase></w:ruby></w:r>')


# 電動機 at 0, 接地 at 4 under the reading せっち
RUBY_BODY = para(run('電動機を'), ruby('接地', 'せっち'), run('する。'))


def write(name, body):
    document = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="{W}"><w:body>{body}<w:sectPr/></w:body></w:document>'''
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', CONTENT_TYPES)
        z.writestr('_rels/.rels', RELS)
        z.writestr('word/document.xml', document)


write('fixture.docx', BODY)
write('ruby.docx', RUBY_BODY)
