#include "tools/fixturekit/DescriptionWriter.h"

#include <functional>

#include "common/binarystream/BinaryStream.h"
#include "common/security/Secrets.h"

namespace fixture {

namespace {

class Out {
public:
    Bytes bytes;
    void U16(uint16_t v) { AppendU16(bytes, v); }
    void U32(uint32_t v) { AppendU32(bytes, v); }
    void U64(uint64_t v)
    {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Text(const std::u16string& text)
    {
        const Bytes record = StringRecord(text);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    void Texts(const std::vector<std::u16string>& texts)
    {
        U32(static_cast<uint32_t>(texts.size()));
        for (const std::u16string& text : texts)
            Text(text);
    }
    void Raw(const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    void Blob(const Bytes& blob)
    {
        U32(static_cast<uint32_t>(blob.size()));
        Raw(blob);
    }
    void MultiLang(const MultiLangSpec& text)
    {
        U32(text.flags);
        U32(static_cast<uint32_t>(text.texts.size()));
        for (const NationTextSpec& entry : text.texts) {
            U32(entry.nation);
            Text(entry.text);
        }
    }
    // A sized block: u32 length counting itself (shortBy bytes less, to
    // damage it), then what fill writes.
    void Block(const std::function<void(Out&)>& fill, uint32_t shortBy = 0)
    {
        Out inner;
        fill(inner);
        U32(static_cast<uint32_t>(inner.bytes.size() + 4 - shortBy));
        Raw(inner.bytes);
    }
};

void ElementRecord(Out& out, const DescriptionElementSpec& e)
{
    out.U32(e.recordVersion | uint32_t{e.extensionVersion} << 16);
    out.Block([&](Out& r) {
        r.Text(e.path);
        r.U32(e.kind);
        r.U32(0);
        r.U32(e.wordA);
        r.U64(e.identifier);
        r.U32(e.wordB);
        r.Text(u"");
        r.U64(e.secondValue);
        r.Text(u"");
        r.Text(u"");
        if (e.recordVersion >= 1)
            r.U32(e.wordC);
        if (e.recordVersion >= 2)
            r.Text(e.name);
    });
    out.Block([&](Out& x) {
        x.U32(e.wordD);
        x.U32(0);
        x.U32(e.wordE);
        x.U32(e.wordF);
        x.U32(e.wordG);
        x.Texts(e.nations);
        x.Text(e.path2);
        if (e.extensionVersion >= 1) {
            x.U64(e.thirdValue);
            x.MultiLang(e.texts);
        }
    });
}

void Catalog(Out& out, uint16_t outer, const std::vector<DescriptionElementSpec>& elements,
             const std::u16string& folder, uint32_t catalogWord,
             const std::vector<std::pair<std::u16string, uint32_t>>& extraPaths)
{
    out.U32(static_cast<uint32_t>(elements.size()));
    for (const DescriptionElementSpec& element : elements)
        out.Block([&](Out& b) {
            b.Text(element.name);
            ElementRecord(b, element);
        });
    out.Text(folder);
    out.U32(catalogWord);
    if (outer > 317)
        out.Block([&](Out& b) {
            b.U32(static_cast<uint32_t>(extraPaths.size()));
            for (const auto& extra : extraPaths)
                b.Block([&](Out& p) {
                    p.Text(extra.first);
                    p.U32(extra.second);
                });
        });
}

void ModulePart(Out& out, uint16_t version, const std::u16string& analysis, const std::u16string& password,
                const std::u16string& third, uint64_t paired, const std::vector<DescriptionComponentSpec>& components)
{
    if (version <= 335)
        return;
    out.Block([&](Out& m) {
        m.Text(analysis);
        m.Text(password);
        m.Text(third);
        if (version > 338) {
            m.U32(static_cast<uint32_t>(components.size()));
            for (const DescriptionComponentSpec& component : components) {
                m.U16(version);
                m.U16(version);
                Catalog(m, version, component.elements, component.folder, 0, {});
                ModulePart(m, version, component.analysisPath, u"", u"", 0, {});
                if (version > 337)
                    m.Block([&](Out& n) {
                        n.Text(component.name);
                        if (version > 338)
                            n.U32(component.word);
                    });
            }
        }
        if (version > 342)
            m.U64(paired);
    });
}

void FileEntry(Out& out, uint16_t v, const DescriptionFileSpec& f)
{
    out.Block([&](Out& b) {
        b.Text(f.path);
        b.Text(f.name);
        b.Text(f.path2);
        b.U32(f.word6);
        b.U32(f.word7);
        b.Text(f.path3);
        b.U64(f.value);
        b.U32(f.includeWord);
        b.Text(f.text);
        if (v >= 318)
            b.U32(f.word16);
        if (v >= 329)
            b.U32(f.word13);
        if (v >= 344)
            b.Text(f.guidText);
        if (v >= 356)
            b.U32(0);
    });
}

void LegacyFileEntry(Out& out, uint16_t v, const DescriptionFileSpec& f)
{
    auto fields = [&](Out& b) {
        b.Text(f.path);
        if (v >= 260)
            b.Text(f.name);
        if (v > 260) {
            b.Text(f.path2);
            b.U32(f.word6);
        }
        if (v > 261)
            b.U32(f.word7);
        if (v > 262)
            b.Text(f.path3);
        if (v >= 273)
            b.U64(f.value);
        if (v >= 292)
            b.U32(f.includeWord);
        if (v >= 311)
            b.Text(f.text);
    };
    if (v > 260)
        out.Block(fields);
    else
        fields(out);
}

void MessageFiles(Out& out, const std::vector<NationTextSpec>& files)
{
    out.U32(static_cast<uint32_t>(files.size()));
    for (const NationTextSpec& file : files) {
        out.U32(file.nation);
        out.Text(file.text);
    }
}

void Regional(Out& out, const RegionalSettingsSpec& r)
{
    out.Block([&](Out& b) {
        b.U32(r.version);
        b.U32(r.nation);
        b.U32(r.characterSet);
        b.U32(r.wordG1);
        for (uint32_t flag : r.blockFlags)
            b.U32(flag);
        b.Block([&](Out& n) {
            for (uint32_t word : r.number)
                n.U32(word);
            n.Text(r.numberDecimal);
            n.Text(r.numberThousand);
            n.Text(r.numberN3);
        });
        b.Block([&](Out& c) {
            for (uint32_t word : r.currency)
                c.U32(word);
            c.Text(r.currencyDecimal);
            c.Text(r.currencyThousand);
            c.Text(r.currencySymbol);
        });
        b.Block([&](Out& c) {
            c.Texts(r.listC);
            c.Text(r.c1);
            c.Text(r.c2);
            c.Text(r.c3);
        });
        b.Block([&](Out& d) {
            d.Texts(r.dateListA);
            d.Texts(r.dateListB);
            d.Text(r.dateFormat);
            d.Text(r.timeText);
        });
        if (r.version >= 2) {
            b.U32(0);
            b.U32(r.dateWord);
            b.Text(r.dayNames);
            b.Text(r.monthNames);
        }
        if (r.version >= 3)
            b.Text(r.sizeUnits);
        if (r.version >= 4)
            b.Block([&](Out& e) {
                e.Texts(r.listE);
                e.Text(r.e1);
            });
        if (r.version >= 5)
            b.U64(r.valueV8);
        if (r.version >= 8) {
            b.U32(r.localeId);
            b.Text(r.localeString);
        }
        if (r.version >= 9)
            b.U32(r.localeWord);
        if (r.version >= 10) {
            b.U32(static_cast<uint32_t>(r.numberedTexts.size()));
            for (const NationTextSpec& text : r.numberedTexts)
                b.Block([&](Out& t) {
                    t.U32(text.nation);
                    t.Text(text.text);
                });
        }
    });
}

void RegionalList(Out& out, const std::vector<RegionalSettingsSpec>& list)
{
    out.U32(static_cast<uint32_t>(list.size()));
    for (const RegionalSettingsSpec& record : list)
        Regional(out, record);
}

void Sextets(Out& out, uint16_t v, const ProjectDescriptionSpec& spec)
{
    out.Block([&](Out& b) {
        for (const auto* sextet : {&spec.sextetA, &spec.sextetB})
            b.Block([&](Out& x) {
                for (size_t i = 0; i < (v >= 320 ? 6u : 4u); ++i)
                    x.U32((*sextet)[i]);
            });
        b.U32(spec.quintet[0]);
        b.U32(spec.quintet[1]);
        if (v >= 304) {
            b.U32(spec.quintet[2]);
            b.U32(spec.quintet[3]);
            if (spec.quintet[2] >= 2)
                b.U32(spec.quintet[4]);
        }
    });
}

void TextsByNation(Out& out, const ProjectDescriptionSpec& spec)
{
    out.U32(static_cast<uint32_t>(spec.textsByNation.size()));
    for (const auto& [text, number] : spec.textsByNation) {
        out.Text(text);
        out.U32(number);
    }
}

Bytes ConfigurationData(const ConfigurationSpec& c)
{
    Out out;
    out.U32(c.kind);
    out.Block([&](Out& b) {
        b.U32(c.recordVersion);
        b.Text(c.name);
        b.U32(c.recordKind ? c.recordKind : c.kind);
        b.U32(c.model);
        b.U32(c.k2);
        b.U32(c.width);
        b.U32(c.height);
        b.Text(c.fileName);
        if (c.recordVersion >= 1) {
            b.U32(c.k1);
            b.U32(c.k3);
            b.U32(c.k4);
        }
        if (c.recordVersion >= 2)
            b.U64(c.identifier);
        if (c.recordVersion >= 11) {
            b.U32(c.k5);
            b.U32(c.k6);
        }
    });
    if (c.kind == 5 || c.kind == 6)
        return out.bytes;
    const uint32_t v = c.platformVersion;
    out.Block([&](Out& p) {
        p.U32(v);
        if (c.kind == 2) {
            if (v > 2)
                p.U32(c.density);
            if (v >= 9)
                p.U32(c.a1);
            if (v >= 10)
                p.U32(c.a2);
        } else if (c.kind == 4) {
            p.U32(c.i1);
            if (v > 11)
                p.U32(c.density);
        } else if (c.kind == 3) {
            if (v > 3)
                p.U32(c.density);
            if (v > 4) {
                p.U32(c.p1);
                p.U32(c.p2);
            }
        } else {
            for (size_t i : {0, 1, 2, 3, 5, 6, 7})
                p.U32(c.m[i]);
            if (v > 0)
                p.U32(c.m[4]);
        }
    });
    return out.bytes;
}

void Configurations(Out& out, uint16_t v, const std::vector<ConfigurationSpec>& list)
{
    auto entry = [&](Out& b, const ConfigurationSpec& c) {
        const Bytes data = c.zeroSize ? Bytes{} : ConfigurationData(c);
        b.U32(static_cast<uint32_t>(data.size()));
        b.Raw(data);
        if (v >= 359 && !c.zeroSize) {
            b.Text(c.firstWindow);
            b.Text(c.firstWindowComponent);
        }
    };
    if (v < 359) {
        entry(out, list.empty() ? ConfigurationSpec{} : list.front());
        return;
    }
    out.U32(static_cast<uint32_t>(list.size()));
    for (const ConfigurationSpec& c : list)
        out.Block([&](Out& b) { entry(b, c); });
}

void NameList(Out& out, uint16_t v, const std::vector<NameListEntrySpec>& list)
{
    out.U32(static_cast<uint32_t>(list.size()));
    for (const NameListEntrySpec& entry : list)
        out.Block([&](Out& b) {
            for (const std::u16string& text : entry.texts)
                b.Text(text);
            if (v >= 357 && !entry.omitWord)
                b.U32(entry.word);
        }, entry.blockOneByteShort ? 1 : 0);
}

// The project part from the first window's component on.
void ProjectMiddle(Out& out, uint16_t v, const ProjectDescriptionSpec& spec)
{
    out.Text(spec.firstWindowComponent);
    out.U32(spec.w[3]);
    out.U32(spec.w[4]);
    out.Text(spec.s[2]);
    out.U32(spec.w[8]);
    out.U32(spec.w[9]);
    if (v < 361)
        for (const auto& extra : spec.extraPaths)
            out.U32(extra.second);
    out.Text(spec.startElement);
    out.U32(static_cast<uint32_t>(spec.numberedWords.size()));
    for (uint32_t word : spec.numberedWords)
        out.U32(word);
    out.U32(spec.storedFlags);
    NameList(out, v, spec.nameList);
    for (uint32_t word : spec.databaseTriple)
        out.U32(word);
    out.U32(spec.w[10]);
    out.U32(spec.w[11]);
    out.Text(spec.s[4]);
    out.U32(spec.w[12]);
    out.Text(spec.s[5]);
    out.Text(spec.infoString);
    out.U32(spec.databaseKind);
    out.Text(spec.g3);
    out.U32(spec.g4);
    for (const std::u16string& text : spec.c)
        out.Text(text);
    RegionalList(out, spec.regional);
    out.U32(spec.w[13]);
    Sextets(out, v, spec);
    out.U32(spec.w[14]);
    out.U32(spec.w[15]);
    out.U32(spec.w[1]);
    out.U32(spec.w[2]);
    out.U32(spec.w[19]);
    TextsByNation(out, spec);
}

void LaterFields(Out& out, uint16_t v, const ProjectDescriptionSpec& spec)
{
    const auto& g = spec.groupwareWords;
    if (v < 319)
        return;
    out.U32(spec.databaseMode);
    if (v >= 321)
        out.U32(0);
    if (v >= 322) {
        out.Text(spec.g5);
        out.Text(spec.g6);
    }
    if (v >= 323)
        out.Text(spec.s[1]);
    if (v >= 324) {
        out.U32(spec.g7);
        out.Text(spec.g8);
        out.U32(spec.g9);
        out.U32(spec.g11);
        if (v == 345)
            out.Text(spec.g10);
    }
    if (v >= 325)
        out.U32(g[0]);
    if (v >= 326)
        out.U32(g[1]);
    if (v >= 327)
        out.U32(spec.referenceWord);
    if (v >= 328) {
        out.Text(spec.s[6]);
        out.Text(spec.s[7]);
    }
    if (v >= 337)
        out.U32(spec.flagSource);
    if (v >= 338)
        out.Block([&](Out& b) {
            b.U32(static_cast<uint32_t>(spec.componentEntries.size()));
            for (const ComponentEntrySpec& entry : spec.componentEntries) {
                b.Text(entry.name);
                b.Text(entry.path);
                b.U32(entry.inUse);
                if (v >= 342)
                    b.U32(entry.kind);
            }
        });
    if (v >= 340)
        out.Blob(spec.byteBuffers[0]);
    if (v >= 341)
        for (size_t i = 2; i < 5; ++i)
            out.Blob(spec.byteBuffers[i]);
    if (v >= 352)
        out.Text(spec.g10);
    if (v >= 353)
        Configurations(out, v, spec.configurations);
    if (v >= 354)
        out.Block([&](Out& b) {
            b.U32(2);
            b.U32(spec.w[20]);
            b.Text(spec.s[8]);
        });
    if (v >= 355)
        out.U32(spec.w[5]);
    if (v >= 358) {
        out.U32(static_cast<uint32_t>(spec.runFlagWords.size()));
        for (uint32_t word : spec.runFlagWords)
            out.U32(word);
    }
    if (v >= 360)
        out.Text(spec.s[9]);
    if (v >= 362)
        out.U32(spec.w[6]);
    if (v >= 364) {
        out.U32(g[2]);
        out.U32(g[3]);
    }
    if (v >= 365)
        out.U32(spec.w[16]);
    if (v >= 366)
        out.U32(spec.w[7]);
    if (v >= 367)
        out.Block([&](Out& b) {
            b.U32(1);
            b.U32(spec.homeWord);
            b.MultiLang(spec.homeTexts);
            b.Text(spec.homeText);
        });
    if (v >= 368)
        NameList(out, v, spec.nameList);
    if (v >= 369)
        out.U32(spec.nationWord);
    if (v >= 370)
        out.U32(spec.w[21]);
    if (v >= 372)
        out.U32(g[4]);
    if (v >= 373)
        out.U32(spec.w[17]);
    if (v >= 374) {
        out.U32(spec.html[0]);
        out.U32(spec.html[1]);
    }
    if (v >= 375)
        out.U32(spec.w[18]);
    if (v >= 376)
        out.Text(spec.s[10]);
    if (v >= 377)
        out.Blob(spec.byteBuffers[1]);
    if (v >= 378)
        out.Block([](Out& b) { b.U32(0xCAFE); });
}

Bytes CurrentContent(const ProjectDescriptionSpec& spec)
{
    const uint16_t v = spec.version;
    Out out;
    out.U16(v);
    Catalog(out, spec.outerVersion, spec.elements, spec.folder, spec.catalogWord,
            v < 361 ? std::vector<std::pair<std::u16string, uint32_t>>{} : spec.extraPaths);
    ModulePart(out, v, spec.analysisPath, spec.analysisPassword, spec.thirdPath, spec.pairedValue, spec.components);
    if (v < 361) {
        out.U32(static_cast<uint32_t>(spec.extraPaths.size()));
        for (const auto& extra : spec.extraPaths)
            out.Text(extra.first);
    }
    if (v < 336)
        out.Text(spec.analysisPath);
    out.Text(spec.firstWindow);
    out.Text(spec.name);
    out.Text(spec.ownDatabase);
    out.Text(spec.dataDirectory);
    out.MultiLang(spec.title);
    if (v < 336)
        out.Text(spec.analysisPassword);
    out.Text(spec.s[3]);
    out.U32(spec.databaseWord);
    if (v < 336)
        out.Text(spec.thirdPath);
    out.U32(spec.defaultNation);
    out.U32(spec.groupwareEnabled);
    out.Text(spec.g1);
    out.Text(spec.g2);
    out.Texts(spec.stringListA);
    out.Text(spec.groupwarePassword);
    MessageFiles(out, spec.messageFiles);
    out.U32(static_cast<uint32_t>(spec.files.size()));
    for (const DescriptionFileSpec& file : spec.files)
        FileEntry(out, v, file);
    ProjectMiddle(out, v, spec);
    LaterFields(out, v, spec);
    return out.bytes;
}

// The legacy layout, stopping where the version stops the reader.
Bytes LegacyContent(const ProjectDescriptionSpec& spec)
{
    const uint16_t v = spec.outerVersion;
    Out out;
    out.U32(static_cast<uint32_t>(spec.elements.size()));
    for (const DescriptionElementSpec& e : spec.elements) {
        out.Text(e.name);
        out.Text(e.path);
        out.U32(e.kind);
        out.U32(0);
        if (v != 5)
            out.U32(e.wordA);
        if (v >= 11)
            out.U64(e.identifier);
        if (v > 12)
            out.U32(0);
    }
    out.U32(static_cast<uint32_t>(spec.extraPaths.size()));
    for (const auto& [path, word] : spec.extraPaths) {
        out.Text(path);
        if (v == 275)
            out.U32(word);
    }
    out.Text(spec.folder);
    out.Text(spec.analysisPath);
    out.Text(spec.firstWindow);
    out.Text(spec.name);
    if (v > 6) {
        out.Text(spec.ownDatabase);
        out.Text(spec.dataDirectory);
    }
    if (v > 256)
        out.MultiLang(spec.title);
    else if (v > 6)
        out.Text(spec.title.texts.empty() ? u"" : spec.title.texts.front().text);
    if (v > 7) {
        out.Text(spec.analysisPassword);
        out.Text(spec.s[3]);
    }
    if (v >= 9)
        out.U32(spec.databaseWord);
    if (v > 9)
        out.Text(spec.thirdPath);
    if (v >= 12)
        out.U32(spec.defaultNation);
    if (v > 15) {
        out.U32(spec.groupwareEnabled);
        out.Text(spec.g1);
        out.Text(spec.g2);
    }
    if (v <= 16)
        return out.bytes;
    out.Texts(spec.stringListA);
    if (v > 18)
        out.Text(spec.groupwarePassword);
    if (v < 257)
        return out.bytes;
    MessageFiles(out, spec.messageFiles);
    if (v < 258)
        return out.bytes;
    out.U32(0);
    if (v < 259)
        return out.bytes;
    out.U32(static_cast<uint32_t>(spec.files.size()));
    for (const DescriptionFileSpec& file : spec.files)
        LegacyFileEntry(out, v, file);
    if (v >= 264)
        out.Text(spec.firstWindowComponent);
    if (v >= 265) {
        out.U32(spec.w[3]);
        out.U32(spec.w[4]);
    }
    if (v <= 271)
        return out.bytes;
    for (const DescriptionElementSpec& e : spec.elements)
        out.Block([&](Out& b) {
            b.Text(e.name);
            b.Text(u"");
            b.U64(e.secondValue);
            if (v > 274)
                b.U32(e.wordD);
            if (v >= 278)
                b.U32(0);
            if (v > 286)
                b.U32(0);
            if (v > 291)
                b.U32(e.wordF);
            if (v > 296)
                b.U32(0);
            if (v >= 305)
                b.Texts(e.nations);
            if (v > 305)
                b.Text(e.path2);
            if (v > 312)
                b.Text(u"");
            if (v > 315)
                b.Text(u"");
        });
    if (v <= 273)
        return out.bytes;
    out.Text(spec.s[2]);
    if (v <= 274)
        return out.bytes;
    out.U32(spec.w[8]);
    out.U32(spec.w[9]);
    if (v <= 275)
        return out.bytes;
    for (const auto& extra : spec.extraPaths)
        out.U32(extra.second);
    if (v <= 276)
        return out.bytes;
    out.Text(spec.startElement);
    if (v <= 279)
        return out.bytes;
    out.U32(static_cast<uint32_t>(spec.numberedWords.size()));
    for (uint32_t word : spec.numberedWords)
        out.U32(word);
    if (v <= 281)
        return out.bytes;
    out.U32(spec.storedFlags);
    if (v <= 282)
        return out.bytes;
    out.U32(0);  // no configuration names
    if (v <= 284)
        return out.bytes;
    out.U32(0);
    if (v <= 285)
        return out.bytes;
    for (uint32_t word : spec.databaseTriple)
        out.U32(word);
    if (v <= 287)
        return out.bytes;
    out.U32(spec.w[10]);
    out.U32(spec.w[11]);
    out.Text(spec.s[4]);
    if (v <= 288)
        return out.bytes;
    out.U32(spec.w[12]);
    out.Text(spec.s[5]);
    out.Text(spec.infoString);
    if (v <= 289)
        return out.bytes;
    out.U32(spec.databaseKind);
    out.Text(spec.g3);
    out.U32(spec.g4);
    for (const std::u16string& text : spec.c)
        out.Text(text);
    if (v <= 290)
        return out.bytes;
    RegionalList(out, spec.regional);
    if (v <= 292)
        return out.bytes;
    out.U32(spec.w[13]);
    if (v <= 293)
        return out.bytes;
    out.Blob({1, 2, 3});  // dropped
    if (v <= 294)
        return out.bytes;
    Sextets(out, v, spec);
    if (v <= 295)
        return out.bytes;
    out.U32(spec.w[14]);
    if (v <= 303)
        return out.bytes;
    out.U32(spec.w[15]);
    if (v <= 306)
        return out.bytes;
    out.U32(spec.w[1]);
    if (v <= 307)
        return out.bytes;
    out.U32(spec.w[2]);
    if (v <= 309)
        return out.bytes;
    out.U32(spec.catalogWord);
    if (v <= 313)
        return out.bytes;
    out.Text(u"");
    out.U32(spec.w[19]);
    if (v <= 314)
        return out.bytes;
    TextsByNation(out, spec);
    return out.bytes;
}

} // namespace

Bytes WriteConfigurationData(const ConfigurationSpec& c)
{
    return ConfigurationData(c);
}

Bytes ProjectDescriptionContent(const ProjectDescriptionSpec& spec)
{
    return spec.outerVersion < 317 ? LegacyContent(spec) : CurrentContent(spec);
}

Bytes EncodeDescription(uint16_t outerVersion, const Bytes& content)
{
    Bytes plain;
    AppendU16(plain, outerVersion);
    plain.insert(plain.end(), content.begin(), content.end());
    if (outerVersion <= 14)
        return plain;
    CBinaryStream stream;
    stream.Init(1, 1, 0, 0, nullptr);
    stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
    stream.SetPlainPrefix(2);
    stream.WriteBytes(plain.data(), static_cast<uint32_t>(plain.size()));
    const uint32_t n = stream.nGetEncoded();
    return Bytes(stream.pData(), stream.pData() + n);
}

Bytes WriteProjectDescription(const ProjectDescriptionSpec& spec)
{
    return EncodeDescription(spec.outerVersion, ProjectDescriptionContent(spec));
}

} // namespace fixture
