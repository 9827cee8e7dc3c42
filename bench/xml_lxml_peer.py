#!/usr/bin/python3
"""lxml's times for the work of xml_document_bench: parsing the same 50 MB
catalogue, the same XPath queries, and a walk of every node with iter()."""
import time

from lxml import etree

parts = ['<?xml version="1.0"?><catalog xmlns:p="urn:price">']
size, i = len(parts[0]), 0
while size < 50 * 1024 * 1024:
    kind = "book" if i % 3 else "pen"
    item = (f'<item id="{i}" kind="{kind}"><name>Item number {i}</name><p:cost>{i % 97}.5</p:cost>'
            '<note>a line of text about it</note></item>')
    parts.append(item)
    size += len(item)
    i += 1
parts.append("</catalog>")
text = "".join(parts).encode()

parser = etree.XMLParser(remove_blank_text=True, no_network=True, huge_tree=False)
start = time.perf_counter()
for _ in range(3):
    tree = etree.fromstring(text, parser)
print(f"lxml parse: {(time.perf_counter() - start) / 3 * 1000:.0f} ms")
queries = ["count(//item)", "//item[@kind='pen'][position() < 100]/name",
           "sum(//item[@id < 1000]/*[local-name()='cost'])", "string(//item[last()]/@id)"]
start = time.perf_counter()
for _ in range(3):
    for q in queries:
        tree.xpath(q)
print(f"lxml queries: {(time.perf_counter() - start) / 3 * 1000:.0f} ms")
start = time.perf_counter()
count = sum(1 for _ in tree.iter())
print(f"lxml iter() over {count} nodes: {(time.perf_counter() - start) * 1000:.0f} ms")
