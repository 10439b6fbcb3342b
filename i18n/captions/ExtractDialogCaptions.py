#!/usr/bin/env python3
"""Writes the dialogs' caption data files (i18n/data/captions/<Form>.tsv) from the caption
tables of the design document named on the command line.

The document gives each dialog as a heading line "**`TFormName`** (unit ...)", then one or
more tables "| Component | Property | English |" and a paragraph starting "Chinese:" with the
Chinese title and the Chinese texts that do not follow the chapter's rules. The chapter rules
read here are "`BitBtnCancel` reads "..."" and "a button captioned "X" reads "Y"". The Chinese
texts no rule and no paragraph gives stay empty: they are written by hand into
<Form>_authored.tsv. The tool windows' and the main menu's data files carry designed Japanese
texts the document gives in other shapes, and are left as they stand.

Run from the repository root: python3 i18n/captions/ExtractDialogCaptions.py DOCUMENT.md
then python3 i18n/captions/GenerateCaptionTables.py.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, 'i18n', 'data', 'captions')
AA = '{AntiAliasingText}'
KEPT = {'TMainForm', 'TFormColor', 'TFormPalette', 'TFormToolbar', 'TFormNavi', 'TFormControl',
        'TFormBrush', 'TFormBrushControl', 'TFormLayer', 'TFormObject', 'TFormProject'}
# Dialogs that have no translator: their texts stay as designed in every language.
UNTRANSLATED = {'TFormNombreAdjust', 'TFormFilterChromaticAbe', 'TFormGradEdit'}

HEADING = re.compile(r'^\*\*`(TForm\w+)`\*\* \(unit')
ROW = re.compile(r'^\|\s*(\(form\)|`(\w+)`)\s*\|\s*`(\w+)`\s*\|(.*)\|\s*$')
QUOTED = re.compile(r'"([^"]*)"')
QUOTED_LIST = r'((?:"[^"]*"(?:,? and |, )?)+)'
CANCEL_RULE = re.compile(r'`BitBtnCancel` reads "([^"]+)"')
BUTTON_RULE = re.compile(r'a button captioned "([^"]+)" reads "([^"]+)"')


class Form:
    def __init__(self, name, rules):
        self.name = name
        self.rules = dict(rules)
        self.rows = []          # [component, property, english]
        self.chinese = {}       # component -> text (items joined by '|')
        self.all_english = False
        self.english_but = set()


def items(text):
    return '|'.join(QUOTED.findall(text))


def english_cell(prop, cell):
    if 'AntiAliasingText' in cell:
        return AA
    texts = QUOTED.findall(cell)
    if prop in ('Items', 'Columns'):
        return '|'.join(texts)
    if len(texts) != 1:
        sys.exit('one text expected: %s' % cell)
    return texts[0]


def read_chinese(form, text):
    components = [r[0] for r in form.rows]
    if re.search(r'every entry, .* included, receives the same English text', text):
        form.all_english = True
    m = re.search(r'every entry but `(\w+)` receives the same English text', text)
    if m:
        form.all_english = True
        form.english_but.add(m.group(1))
    m = re.search(r'form caption "([^"]*)"', text)
    if m:
        form.chinese[''] = m.group(1)
    for m in re.finditer(r'`(\w+)` items ' + QUOTED_LIST, text):
        form.chinese[m.group(1)] = items(m.group(2))
    m = re.search(r'columns ' + QUOTED_LIST, text)
    if m:
        columns = [r[0] for r in form.rows if r[1] == 'Columns']
        if len(columns) != 1:
            sys.exit('%s: columns without one Columns entry' % form.name)
        form.chinese[columns[0]] = items(m.group(1))
    for m in re.finditer(r'`(\w+)` receives the English text "([^"]*)"', text):
        form.chinese[m.group(1)] = m.group(2)
    for m in re.finditer(r'`(\w+)` "([^"]*)"', text):
        form.chinese[m.group(1)] = m.group(2)
    for m in re.finditer(r'"([^"]*)" for `(\w+)`', text):
        form.chinese[m.group(2)] = m.group(1)
    m = re.search(QUOTED_LIST + r' for the (\w+) menus', text)
    if m:
        menus = [r[0] for r in form.rows if r[0].endswith('Item')]
        texts = QUOTED.findall(m.group(1))
        for component, chinese in zip(menus, texts):
            form.chinese[component] = chinese
    for component in form.chinese:
        if component not in components:
            sys.exit('%s: Chinese text for %s, which the table does not list' % (form.name, component))


def parse(path):
    forms = []
    rules = {}
    form = None
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('# '):
                rules = {}
                form = None
                continue
            m = CANCEL_RULE.search(line)
            if m and form is None:
                rules['BitBtnCancel'] = m.group(1)
            m = BUTTON_RULE.search(line)
            if m and form is None:
                rules[('button', m.group(1))] = m.group(2)
            m = HEADING.match(line)
            if m:
                form = None if m.group(1) in KEPT else Form(m.group(1), rules)
                if form is not None:
                    forms.append(form)
                continue
            if form is None:
                continue
            if line.startswith('**'):
                form = None
                continue
            m = ROW.match(line)
            if m:
                component = '' if m.group(1) == '(form)' else m.group(2)
                form.rows.append([component, m.group(3), english_cell(m.group(3), m.group(4))])
                continue
            if 'Chinese:' in line:
                read_chinese(form, line[line.index('Chinese:'):])
    return forms


def chinese_of(form, component, prop, english):
    if english == AA:
        return AA
    if component in form.chinese:
        return form.chinese[component]
    if form.all_english and component not in form.english_but:
        return english
    if component == 'BitBtnCancel' and 'BitBtnCancel' in form.rules:
        return form.rules['BitBtnCancel']
    if component.startswith('Button') and ('button', english) in form.rules:
        return form.rules[('button', english)]
    return ''


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    written = 0
    for form in parse(sys.argv[1]):
        if form.name in UNTRANSLATED or not form.rows:
            continue
        lines = ['form\tcomponent\tproperty\tjapanese\tenglish\tchinese\tsets_japanese']
        for component, prop, english in form.rows:
            chinese = chinese_of(form, component, prop, english)
            if form.chinese.get(component) == '消除锯齿' and english == AA:
                chinese = AA
            lines.append('\t'.join([form.name, component, prop, '', english, chinese, '0']))
        with open(os.path.join(DATA, form.name + '.tsv'), 'w', encoding='utf-8', newline='') as f:
            f.write('\n'.join(lines) + '\n')
        written += 1
    print('%d dialogs' % written)


if __name__ == '__main__':
    main()
