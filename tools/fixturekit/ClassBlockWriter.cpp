#include "tools/fixturekit/ClassBlockWriter.h"

namespace fixture {

namespace {

class BlockWriter {
public:
    BlockWriter(const ClassBlock& block) : b(block), v(block.version) {}

    Bytes Write()
    {
        U16(0xA1C1);
        U16(v);
        if (v >= 82)
            U16(b.requiredReader);
        const size_t end = v >= 89 ? BeginEnd() : 0;
        U32(0);
        U32(0);
        Header();
        Bases();
        Variables();
        Methods();
        Constants();
        if (v == 87 || v >= 89)
            Properties();
        if (v >= 89)
            CloseEnd(end);
        U16(0x1C1A);
        return out;
    }

private:
    void U8(uint8_t x) { out.push_back(x); }
    void U16(uint16_t x) { AppendU16(out, x); }
    void U32(uint32_t x) { AppendU32(out, x); }
    void U64(uint64_t x)
    {
        U32(static_cast<uint32_t>(x));
        U32(static_cast<uint32_t>(x >> 32));
    }
    void Raw(const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
    void Text(const std::u16string& text) { Raw(StringRecord(text)); }
    void Attributes(const Bytes& bytes) { Raw(bytes.empty() ? EmptyAttributes() : bytes); }
    void Words(std::initializer_list<uint32_t> words)
    {
        for (uint32_t w : words)
            U32(w);
    }
    // Reserves an end offset; CloseEnd stores the position after the part.
    size_t BeginEnd()
    {
        size_t at = out.size();
        U32(0);
        return at;
    }
    void CloseEnd(size_t at)
    {
        out.insert(out.end(), b.paddingBeforeEnds, 0xEE);
        const uint32_t end = static_cast<uint32_t>(out.size());
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<uint8_t>(end >> (8 * i));
    }
    size_t BeginItem() { return v >= 82 ? BeginEnd() : 0; }
    void CloseItem(size_t at)
    {
        if (v >= 82)
            CloseEnd(at);
    }

    void Header()
    {
        U16(0xA2C1);
        const size_t end = BeginItem();
        Text(b.name);
        U64(b.codeId);
        U16(0);
        U32(0);
        if (v >= 85)
            HeaderLayouts();
        if (v == 88)
            Properties();
        if (v >= 90)
            Attributes(b.attributes);
        CloseItem(end);
    }

    void HeaderLayouts()
    {
        const ClassLayout& a = b.instanceSizes;
        const ClassLayout& s = b.baseSizes;
        if (v <= 90) {
            Words({a[1], a[0], 0, a[3], s[1], s[0], 0, s[3]});
            if (v >= 86)
                Words({a[6], s[6]});
            return;
        }
        SizePart(a);
        SizePart(s);
    }

    void SizePart(const ClassLayout& x)
    {
        const size_t end = BeginEnd();
        if (v <= 92)
            Words({x[1], x[0], 0, x[3], x[6], x[7]});
        else if (v <= 94)
            Words({0, x[1], x[3], 0, 0, 0, x[6], x[7]});
        else
            Words({x[0], x[1], x[3], 0, 0, 0, x[6], x[7]});
        CloseEnd(end);
    }

    void Bases()
    {
        U16(0xA3C1);
        U16(static_cast<uint16_t>(b.bases.size()));
        for (const ClassBlockBase& base : b.bases) {
            const size_t end = BeginItem();
            Text(base.name);
            U8(base.access);
            CloseItem(end);
        }
    }

    void Variables()
    {
        U16(0xA4C1);
        U16(static_cast<uint16_t>(b.variables.size()));
        for (const ClassBlockVariable& var : b.variables) {
            const ClassLayout& o = var.offsets;
            const size_t end = BeginItem();
            Text(var.name);
            if (v < 91)
                U32(o[1]);
            U8(var.flags);
            Raw(var.valueType);
            if (v < 91) {
                if (v >= 83)
                    U32(o[0]);
                if (v >= 84)
                    Words({o[3], 0});
                if (v >= 86)
                    U32(o[6]);
            } else {
                const size_t part = BeginEnd();
                if (v <= 92)
                    Words({o[1], o[0], o[3], 0, o[6], o[7]});
                else if (v <= 94)
                    Words({0, o[1], 0, o[3], 0, 0, o[6], o[7]});
                else
                    Words({o[0], o[1], 0, o[3], 0, 0, o[6], o[7]});
                CloseEnd(part);
            }
            if (v >= 90)
                Attributes(var.attributes);
            CloseItem(end);
        }
    }

    void Methods()
    {
        U16(0xA6C1);
        U16(static_cast<uint16_t>(b.methods.size()));
        for (const ClassBlockMethod& m : b.methods) {
            const size_t end = BeginItem();
            Text(m.name);
            U64(m.codeId);
            U32(m.kindWord);
            U8(m.flags);
            if (v >= 90)
                Attributes(m.attributes);
            if (v >= 92) {
                U32(static_cast<uint32_t>(m.overloads.size()));
                for (const ClassBlockOverload& o : m.overloads) {
                    const size_t at = BeginEnd();
                    U64(o.codeId);
                    U32(o.kindWord);
                    CloseEnd(at);
                }
            }
            CloseItem(end);
        }
    }

    void Constants()
    {
        U16(0xA5C1);
        U16(static_cast<uint16_t>(b.constants.size()));
        for (const ClassBlockConstant& c : b.constants) {
            const size_t end = BeginItem();
            Text(c.name);
            U8(c.flags);
            Raw(c.value);
            CloseItem(end);
        }
    }

    void Properties()
    {
        U16(0xA7C1);
        U16(static_cast<uint16_t>(b.properties.size()));
        for (const ClassBlockProperty& p : b.properties) {
            const size_t end = BeginEnd();
            Text(p.name);
            U64(p.codeId);
            Raw(p.valueType);
            U8(p.getterAccess);
            U8(p.setterAccess);
            U32(p.extra);
            if (v >= 90)
                Attributes(p.attributes);
            CloseEnd(end);
        }
    }

    const ClassBlock& b;
    const uint16_t v;
    Bytes out;
};

} // namespace

ClassLayout SameLayout(uint32_t value)
{
    return {value, value, 0, value, 0, 0, value, value};
}

Bytes ClassBlockBytes(const ClassBlock& block)
{
    return BlockWriter(block).Write();
}

Bytes TypedValueInt32(int32_t value)
{
    Bytes out;
    AppendU16(out, 0x8001);
    AppendU32(out, 8);
    AppendU16(out, 4);
    AppendU16(out, 8);
    AppendU32(out, static_cast<uint32_t>(value));
    return out;
}

Bytes EmptyAttributes()
{
    Bytes out;
    AppendU32(out, 4);
    AppendU32(out, 0);
    return out;
}

} // namespace fixture
