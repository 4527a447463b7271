#!/usr/bin/env python3
"""Writes the small document files that the XML tests load.

Usage: make_fixtures.py [OUTPUT_DIR]   (default: tests/xml/fixtures)

Each file shows one way a list file may arrive: with or without a byte-order
mark, in UTF-8, UTF-16, GBK or a Western code page, declared or not.
"""
import os
import sys

GAME_LIST = ('<root>\n <game>\n'
             '  <list gametype="幻想江湖（测试）" url="http://dl.drowmere.net/a.torrent"/>\n'
             '  <list gametype="Drowmere" url="http://dl.drowmere.net/tavek.torrent"/>\n'
             ' </game>\n</root>\n')


def lenient_utf8_valid(data):
    """The document's lenient UTF-8 test, to check the ANSI fixtures fail it."""
    i = 0
    while i < len(data) and data[i] != 0:
        b = data[i]
        i += 1
        if b < 0x80:
            continue
        if not b & 0x20:
            follow = 1
        elif not b & 0x10:
            follow = 2
        elif not b & 0x08:
            follow = 3
        else:
            return False
        for _ in range(follow):
            if i >= len(data) or data[i] < 0x80:
                return False
            i += 1
    return True


def fixtures():
    decl = '<?xml version="1.0" encoding="{}"?>\n'
    gbk_undeclared = ('\n' + GAME_LIST).encode('gbk')
    assert not lenient_utf8_valid(gbk_undeclared)
    return {
        'utf8.xml': (decl.format('UTF-8') + GAME_LIST).encode('utf-8'),
        'utf8-bom.xml': b'\xef\xbb\xbf' + GAME_LIST.encode('utf-8'),
        'utf8-bom-declares-gb2312.xml':
            b'\xef\xbb\xbf' + (decl.format('gb2312') + GAME_LIST).encode('utf-8'),
        'utf8-undeclared-space.xml': (' ' + GAME_LIST).encode('utf-8'),
        'utf16le-bom.xml': b'\xff\xfe' + (decl.format('UTF-16') + GAME_LIST).encode('utf-16-le'),
        # One stray byte after the last unit: an odd length.
        'utf16be-bom-odd.xml': b'\xfe\xff' + GAME_LIST.encode('utf-16-be') + b'\x0a',
        'utf16le-bom-3bytes.xml': b'\xff\xfe' + '<a'.encode('utf-16-le')[:3],
        'utf16le-nobom.xml': '<root><game><list gametype="Drowmere"/></game></root>'.encode('utf-16-le'),
        'gbk-declared-gb2312.xml': (decl.format('gb2312') + GAME_LIST).encode('gbk'),
        'gbk-undeclared.xml': gbk_undeclared,
        'cp1252.xml': (decl.format('windows-1252') + '<a t="café €"/>\n').encode('cp1252'),
        'declares-utf16.xml': (decl.format('UTF-16') + GAME_LIST).encode('utf-8'),
        'declares-utf32.xml': (decl.format('UTF-32') + GAME_LIST).encode('utf-8'),
        'declares-unknown.xml': (decl.format('x-unknown') + GAME_LIST).encode('gbk'),
        'html-meta.html': ('<html><head><meta http-equiv="Content-Type" '
                           'content="text/html; charset=gb2312"><title>游戏</title></head>'
                           '<body>下载</body></html>\n').encode('gbk'),
        'empty.xml': b'',
        'bom-only.xml': b'\xef\xbb\xbf',
        'nuls.xml': b'<a>x\x00y\x00\x00z</a>',
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'tests', 'xml', 'fixtures')
    os.makedirs(out, exist_ok=True)
    for name, data in fixtures().items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
    print('wrote', len(fixtures()), 'fixtures to', os.path.normpath(out))


if __name__ == '__main__':
    main()
