#!/usr/bin/python3
"""Workbooks for the spreadsheet tests, written as a user's program would write them.

  hojaxls.py libro SALIDA FILAS.json   .xls (xlwt) or .xlsx (openpyxl) by the name's ending;
                                        FILAS a list of rows, each a list of cells
                                        (number, text or null)
  hojaxls.py enlinea SALIDA            an .xlsx written by hand: inline strings, a formula's
                                        text, a shared string, numbers, a gap in the columns
  hojaxls.py xmlroto SALIDA            an .xlsx whose sheet's XML is cut off
  hojaxls.py nolibro SALIDA            a zip archive holding no workbook
  hojaxls.py grande SALIDA BYTES       an .xlsx whose sheet part is BYTES long (blanks)
  hojaxls.py clave SALIDA              an .xls marked as encrypted (a FILEPASS record)
"""
import json
import sys
import zipfile


def libro(salida, filas):
    if salida.endswith(".xls"):
        import xlwt
        wb = xlwt.Workbook()
        ws = wb.add_sheet("TPV")
        for i, fila in enumerate(filas):
            for j, v in enumerate(fila):
                if v is not None:
                    ws.write(i, j, v)
        wb.save(salida)
    else:
        import openpyxl
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.title = "TPV"
        for i, fila in enumerate(filas):
            for j, v in enumerate(fila):
                if v is not None:
                    ws.cell(row=i + 1, column=j + 1, value=v)
        wb.save(salida)


TIPOS = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>"""
RAIZ = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
LIBRO = """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Primera" sheetId="1" r:id="rId7"/><sheet name="Otra" sheetId="2" r:id="rId8"/></sheets>
</workbook>"""
RELACIONES = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/otra.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/primera.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="cadenas.xml"/>
</Relationships>"""
CADENAS = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><t>Referencia</t></si><si><r><t>CAFÉ </t></r><r><rPr><b/></rPr><t>MOLIDO</t></r><rPh><t>x</t></rPh></si>
</sst>"""
HOJA = """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Descripción</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>  AB-12  </t></is></c><c r="B2" t="s"><v>1</v></c>
<c r="C2"><v>21</v></c><c r="D2" t="n"><v>12.1</v></c><c r="F2"><v>8412345678905</v></c>
<c r="G2" t="str"><f>"S"</f><v>S</v></c></row>
<row r="4"><c t="inlineStr"><is><t>sin r</t></is></c><c><v>-3.5</v></c></row>
</sheetData></worksheet>"""
OTRA = """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="9"><c r="A9"><v>1</v></c></row></sheetData></worksheet>"""


def paquete(salida, partes):
    with zipfile.ZipFile(salida, "w", zipfile.ZIP_DEFLATED) as z:
        for nombre, texto in partes:
            z.writestr(nombre, texto)


def enlinea(salida):
    paquete(salida, [("[Content_Types].xml", TIPOS), ("_rels/.rels", RAIZ), ("xl/workbook.xml", LIBRO),
                     ("xl/_rels/workbook.xml.rels", RELACIONES), ("xl/cadenas.xml", CADENAS),
                     ("xl/worksheets/primera.xml", HOJA), ("xl/worksheets/otra.xml", OTRA)])


def xmlroto(salida):
    paquete(salida, [("[Content_Types].xml", TIPOS), ("_rels/.rels", RAIZ), ("xl/workbook.xml", LIBRO),
                     ("xl/_rels/workbook.xml.rels", RELACIONES), ("xl/cadenas.xml", CADENAS),
                     ("xl/worksheets/primera.xml", HOJA[: len(HOJA) // 2])])


def grande(salida, tamano):
    relleno = b" " * (1 << 20)
    with zipfile.ZipFile(salida, "w", zipfile.ZIP_DEFLATED) as z:
        for nombre, texto in [("_rels/.rels", RAIZ), ("xl/workbook.xml", LIBRO),
                              ("xl/_rels/workbook.xml.rels", RELACIONES), ("xl/cadenas.xml", CADENAS)]:
            z.writestr(nombre, texto)
        with z.open("xl/worksheets/primera.xml", "w", force_zip64=False) as f:
            f.write(HOJA[:-len("</sheetData></worksheet>")].encode())
            quedan = tamano
            while quedan > 0:
                n = min(quedan, len(relleno))
                f.write(relleno[:n])
                quedan -= n
            f.write(b"</sheetData></worksheet>")


def clave(salida):
    libro(salida, [["Referencia"], ["X1", "Y", 21, 1, 2, 3, "S"]])
    datos = bytearray(open(salida, "rb").read())
    # xlwt writes WRITEACCESS (0x005C, 112 bytes) near the start of the globals: it becomes
    # FILEPASS (0x002F) of the same length, the record an encrypted workbook carries.
    i = datos.find(b"\x5c\x00\x70\x00")
    if i < 0:
        sys.exit("no WRITEACCESS record")
    datos[i:i + 2] = b"\x2f\x00"
    open(salida, "wb").write(bytes(datos))


def main():
    orden, salida = sys.argv[1], sys.argv[2]
    if orden == "libro":
        libro(salida, json.load(open(sys.argv[3], encoding="utf-8")))
    elif orden == "enlinea":
        enlinea(salida)
    elif orden == "xmlroto":
        xmlroto(salida)
    elif orden == "nolibro":
        paquete(salida, [("LEEME.txt", "no es un libro")])
    elif orden == "grande":
        grande(salida, int(sys.argv[3]))
    elif orden == "clave":
        clave(salida)
    else:
        sys.exit("unknown " + orden)


if __name__ == "__main__":
    main()
