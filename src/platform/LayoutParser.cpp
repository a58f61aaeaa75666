/*
 * Turns the text form of a layout into a tree of objects, each with its properties and child
 * objects. The lexer cuts the text into tokens on demand, and the parser holds one token of
 * lookahead and calls itself once per nested object. Each token carries the line it starts on, and
 * errors leave as ELayoutError with a line number. Nothing is recovered: the first error ends the
 * parse, so the caller gets a complete tree or an exception.
 */
#include "LayoutParser.h"

#include <limits>

ELayoutError::ELayoutError(int Line, const std::string& Message)
    : std::runtime_error("layout line " + std::to_string(Line) + ": " + Message)
    , Line_(Line)
{
}

std::string LayoutValueKind(const TLayoutValue& Value)
{
    // The visit picks the overload for the alternative the value holds; an alternative that no
    // overload accepts would not compile. The article is part of the text, so a message can use it
    // as it is.
    struct TKind {
        std::string operator()(std::int64_t) const { return "an integer"; }
        std::string operator()(const std::string&) const { return "a string"; }
        std::string operator()(const TLayoutIdent&) const { return "an identifier"; }
        std::string operator()(const TLayoutSet&) const { return "a set"; }
        std::string operator()(const TLayoutStrings&) const { return "a string list"; }
    };
    return std::visit(TKind {}, Value);
}

namespace {

// Plain ASCII comparisons, unlike isdigit and isalpha, do not depend on the locale and are well
// defined for a negative char, which bytes from 0x80 up can be.
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsIdentStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsIdentPart(char C) { return IsIdentStart(C) || IsDigit(C); }

// The first byte holds the length mark and the top bits, each further byte six bits more: 0xE9
// becomes 0xC3 0xA9. Nothing is checked here; ReadString passes only codes up to 0x10FFFF with
// surrogates already paired.
void AppendUtf8(std::string& Out, std::uint32_t Code)
{
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | Code >> 6);
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | Code >> 12);
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | Code >> 18);
        Out += static_cast<char>(0x80 | (Code >> 12 & 0x3F));
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

enum class TTokenKind { Ident, Integer, String, Symbol, End };

struct TToken {
    // End is the default, so Next can return an otherwise untouched token when the text runs out.
    TTokenKind Kind = TTokenKind::End;
    std::string Text; // the name, the decoded string, or the symbol
    std::int64_t Integer = 0;
    int Line = 1;

    bool IsSymbol(char C) const { return Kind == TTokenKind::Symbol && Text[0] == C; }
    // The comparison is case-sensitive: "Object" or "END" is an ordinary name, not a keyword.
    bool IsWord(std::string_view W) const { return Kind == TTokenKind::Ident && Text == W; }
};

std::string Describe(const TToken& T)
{
    switch (T.Kind) {
    case TTokenKind::Ident: return "'" + T.Text + "'";
    case TTokenKind::Integer: return "the number " + std::to_string(T.Integer);
    case TTokenKind::String: return "a string";
    case TTokenKind::Symbol: return "'" + T.Text + "'";
    case TTokenKind::End: break;
    }
    return "the end of the text";
}

class TLexer {
public:
    explicit TLexer(std::string_view Text) : Text_(Text)
    {
        // Skips a UTF-8 byte order mark, whose first byte would otherwise be reported as an
        // unexpected character.
        if (Text_.starts_with("\xEF\xBB\xBF"))
            Pos_ = 3;
    }

    TToken Next()
    {
        SkipSpace();
        TToken T;
        // Taken after the space is skipped and before the token is read, so it is the line of the
        // token's first character.
        T.Line = Line_;
        if (Pos_ >= Text_.size())
            return T;
        char C = Text_[Pos_];
        if (C == '\'' || C == '#') {
            T.Kind = TTokenKind::String;
            T.Text = ReadString();
        } else if (IsDigit(C) || ((C == '-' || C == '+') && IsDigit(At(Pos_ + 1)))) {
            T.Kind = TTokenKind::Integer;
            T.Integer = ReadInteger();
        } else if (IsIdentStart(C)) {
            T.Kind = TTokenKind::Ident;
            T.Text = ReadName();
        } else if (std::string_view("=:[](),+").find(C) != std::string_view::npos) {
            T.Kind = TTokenKind::Symbol;
            T.Text = std::string(1, C);
            ++Pos_;
        } else {
            auto Byte = static_cast<unsigned char>(C);
            throw ELayoutError(Line_, "unexpected character "
                    + (Byte > 0x20 && Byte < 0x7F ? "'" + std::string(1, C) + "'" : "#" + std::to_string(Byte)));
        }
        return T;
    }

private:
    // Past the end this gives '\0', which belongs to no token, so the scanning loops stop without
    // a bounds test of their own.
    char At(std::size_t P) const { return P < Text_.size() ? Text_[P] : '\0'; }

    // Line_ is counted only here. That suffices because no token can contain a line feed: a string
    // that meets one is an error.
    void SkipSpace()
    {
        for (; Pos_ < Text_.size(); ++Pos_) {
            char C = Text_[Pos_];
            if (C == '\n')
                ++Line_;
            else if (C != ' ' && C != '\t' && C != '\r' && C != '\f')
                break;
        }
    }

    // Letters, digits and underscores, with dots between parts: "Font.Style".
    std::string ReadName()
    {
        std::size_t Start = Pos_;
        // A dot is taken only when a new part can start after it. "Font." and "Font.1" therefore
        // stop at the dot, and the test below reports them.
        while (IsIdentPart(At(Pos_)) || (At(Pos_) == '.' && IsIdentStart(At(Pos_ + 1))))
            ++Pos_;
        if (At(Pos_) == '.')
            throw ELayoutError(Line_, "malformed name '" + std::string(Text_.substr(Start, Pos_ + 1 - Start)) + "'");
        return std::string(Text_.substr(Start, Pos_ - Start));
    }

    std::int64_t ReadInteger()
    {
        std::size_t Start = Pos_;
        bool Negative = Text_[Pos_] == '-';
        if (Text_[Pos_] == '-' || Text_[Pos_] == '+')
            ++Pos_;
        // Letters and dots are taken along so that "12ab" or "1.5" is refused as one malformed
        // number instead of being split into a number and something else.
        while (IsIdentPart(At(Pos_)) || At(Pos_) == '.')
            ++Pos_;
        std::string_view Word = Text_.substr(Start, Pos_ - Start);
        // Accumulate towards the negative end, which holds one more value.
        std::int64_t Value = 0;
        constexpr auto Min = std::numeric_limits<std::int64_t>::min();
        for (char D : Word.substr(Negative || Word[0] == '+' ? 1 : 0)) {
            if (!IsDigit(D))
                throw ELayoutError(Line_, "malformed number '" + std::string(Word) + "'");
            int Digit = D - '0';
            // Tests for overflow before it can happen. Division truncates towards zero, which
            // gives the exact limit: with Value at -922337203685477580, digit 8 passes and yields
            // Min, while digit 9 makes the limit -922337203685477579 and throws.
            if (Value < (Min + Digit) / 10)
                throw ELayoutError(Line_, "number " + std::string(Word) + " is out of range");
            Value = Value * 10 - Digit;
        }
        if (!Negative) {
            // Min has no positive counterpart, so negating it would overflow. 9223372036854775808
            // is refused here, yet is accepted with a minus sign.
            if (Value == Min)
                throw ELayoutError(Line_, "number " + std::string(Word) + " is out of range");
            Value = -Value;
        }
        return Value;
    }

    // Quoted pieces and #NN character codes written next to each other make
    // one string. Codes are Unicode code points, as the stored form writes
    // characters it does not quote; a UTF-16 pair written as two codes makes
    // one character.
    std::string ReadString()
    {
        std::string Out;
        // The first half of a surrogate pair while its second half is awaited; 0 means none, as no
        // such half is 0.
        std::uint32_t PendingHigh = 0;
        auto Unpaired = [this] { return ELayoutError(Line_, "unpaired surrogate in character codes"); };
        while (At(Pos_) == '\'' || At(Pos_) == '#') {
            if (Text_[Pos_] == '\'') {
                // A quoted piece between the two halves breaks the pair, even an empty one.
                if (PendingHigh)
                    throw Unpaired();
                ++Pos_;
                for (;;) {
                    if (Pos_ >= Text_.size() || Text_[Pos_] == '\n' || Text_[Pos_] == '\r')
                        throw ELayoutError(Line_, "unterminated string");
                    char C = Text_[Pos_++];
                    if (C == '\'') {
                        // A doubled quote stands for one quote character: 'it''s' gives it's. Two
                        // quoted pieces can thus adjoin only with a character code between them.
                        if (At(Pos_) != '\'')
                            break;
                        ++Pos_;
                    }
                    Out += C;
                }
                continue;
            }
            std::uint32_t Code = ReadCharCode();
            if (Code >= 0xD800 && Code < 0xDC00) {
                if (PendingHigh)
                    throw Unpaired();
                PendingHigh = Code;
                continue;
            }
            if (Code >= 0xDC00 && Code < 0xE000) {
                if (!PendingHigh)
                    throw Unpaired();
                // Each half gives ten bits. For #55357#56832, which is 0xD83D and 0xDE00, this is
                // 0x10000 + 0xF400 + 0x200 = 0x1F600.
                Code = 0x10000 + ((PendingHigh - 0xD800) << 10) + (Code - 0xDC00);
                PendingHigh = 0;
            } else if (PendingHigh) {
                throw Unpaired();
            }
            AppendUtf8(Out, Code);
        }
        // The string ended while a first half was still waiting.
        if (PendingHigh)
            throw Unpaired();
        return Out;
    }

    // Called at the '#'. Digits are decimal, or hexadecimal after a '$', so #233 and #$E9 give the
    // same code.
    std::uint32_t ReadCharCode()
    {
        ++Pos_;
        bool Hex = At(Pos_) == '$';
        if (Hex)
            ++Pos_;
        auto DigitValue = [Hex](char C) -> int {
            if (IsDigit(C))
                return C - '0';
            if (Hex && C >= 'a' && C <= 'f')
                return C - 'a' + 10;
            if (Hex && C >= 'A' && C <= 'F')
                return C - 'A' + 10;
            return -1;
        };
        std::uint32_t Code = 0;
        std::size_t Start = Pos_;
        for (int D; (D = DigitValue(At(Pos_))) >= 0; ++Pos_) {
            Code = Code * (Hex ? 16 : 10) + static_cast<std::uint32_t>(D);
            // Testing after every digit also keeps the arithmetic in range: the largest value
            // before a throw is 0x10FFFF * 16 + 15, which fits 32 bits.
            if (Code > 0x10FFFF)
                throw ELayoutError(Line_, "character code out of range");
        }
        if (Pos_ == Start)
            throw ELayoutError(Line_, "expected a character code after '#'");
        return Code;
    }

    // A view, not a copy: the caller's text must outlive the lexer. Tokens own their text, so they
    // do not depend on it.
    std::string_view Text_;
    std::size_t Pos_ = 0;
    int Line_ = 1;
};

class TParser {
public:
    // Reads the first token at once, so the parsing methods can rely on Tok_ being the next unread
    // one. Construction can therefore already throw ELayoutError.
    explicit TParser(std::string_view Text) : Lexer_(Text) { Advance(); }

    TLayoutObject ParseRoot()
    {
        if (Tok_.Kind == TTokenKind::End)
            throw ELayoutError(Tok_.Line, "the layout is empty");
        if (!Tok_.IsWord("object"))
            throw ELayoutError(Tok_.Line, "expected 'object', found " + Describe(Tok_));
        TLayoutObject Root = ParseObject();
        // A layout holds exactly one root object; a second one after it is an error too.
        if (Tok_.Kind != TTokenKind::End)
            throw ELayoutError(Tok_.Line, "text after the final 'end': " + Describe(Tok_));
        return Root;
    }

private:
    // Returns the current token and reads the one after it, so a malformed next token throws
    // before the caller sees this one.
    TToken Take()
    {
        TToken T = std::move(Tok_);
        Advance();
        return T;
    }
    void Advance() { Tok_ = Lexer_.Next(); }

    // At the word "object".
    TLayoutObject ParseObject()
    {
        TLayoutObject Object;
        Object.Line = Take().Line;
        // Each level is a frame of this parser and of the reader after it;
        // without a bound a long enough text overflows the stack.
        if (++Depth_ > MaxDepth)
            throw ELayoutError(Object.Line, "objects are nested more than " + std::to_string(MaxDepth) + " deep");
        // The whole header stands on the line of its "object".
        auto HeaderPart = [&](bool Colon) {
            bool Fits = Tok_.Line == Object.Line
                && (Colon ? Tok_.IsSymbol(':') : Tok_.Kind == TTokenKind::Ident && Tok_.Text.find('.') == std::string::npos);
            if (!Fits)
                throw ELayoutError(Object.Line, "an object header reads 'object Name: TClass'");
            return Take().Text;
        };
        Object.Name = HeaderPart(false);
        HeaderPart(true);
        Object.ClassName = HeaderPart(false);

        for (;;) {
            // The innermost open object meets the end first, so the message names that one and the
            // line where it starts.
            if (Tok_.Kind == TTokenKind::End)
                throw ELayoutError(Object.Line, "object " + Object.Name + " has no 'end'");
            // The lexer delivers keywords as plain identifiers, so they must be tested before the
            // property case, which would take them for property names.
            if (Tok_.IsWord("end")) {
                Advance();
                --Depth_;
                return Object;
            }
            if (Tok_.IsWord("object")) {
                // Children and properties each keep their order in the text but go to separate
                // lists, so how they were interleaved is not recorded. Repeated names are not
                // rejected here.
                Object.Children.push_back(ParseObject());
                continue;
            }
            if (Tok_.IsWord("inherited") || Tok_.IsWord("inline"))
                throw ELayoutError(Tok_.Line, "only 'object' can start an object, not '" + Tok_.Text + "'");
            if (Tok_.Kind != TTokenKind::Ident)
                throw ELayoutError(Tok_.Line, "expected a property, 'object' or 'end', found " + Describe(Tok_));
            Object.Properties.push_back(ParseProperty());
        }
    }

    TLayoutProperty ParseProperty()
    {
        TLayoutProperty Property;
        Property.Line = Tok_.Line;
        Property.Name = Take().Text;
        // The line of the '=' is not tested, but the value after it must stand on the property's
        // line, which holds the '=' there as well.
        if (!Tok_.IsSymbol('='))
            throw ELayoutError(Property.Line, "expected '=' after " + Property.Name + ", found " + Describe(Tok_));
        Advance();
        Property.Value = ParseValue(Property);
        return Property;
    }

    // A value starts on the line of its property; only strings and lists go
    // on over further lines.
    TLayoutValue ParseValue(const TLayoutProperty& Property)
    {
        // Without this test, "Caption =" followed by a line "Left = 5" would take Left as the
        // value of Caption.
        if (Tok_.Line != Property.Line)
            throw ELayoutError(Property.Line, "expected a value for " + Property.Name);
        switch (Tok_.Kind) {
        case TTokenKind::Integer: return Take().Integer;
        case TTokenKind::String: return ParseStringSum();
        case TTokenKind::Ident: return TLayoutIdent { Take().Text };
        case TTokenKind::Symbol:
            if (Tok_.IsSymbol('['))
                return ParseSet();
            if (Tok_.IsSymbol('('))
                return ParseStringList();
            // Any other symbol cannot start a value and goes on to the error below.
            break;
        case TTokenKind::End: break;
        }
        throw ELayoutError(Property.Line, "expected a value for " + Property.Name + ", found " + Describe(Tok_));
    }

    // 'a' + 'b', the stored form's way of breaking a long string over lines.
    std::string ParseStringSum()
    {
        std::string Out = Take().Text;
        // No line is compared here, which is what lets the pieces and their plus signs spread over
        // several lines.
        while (Tok_.IsSymbol('+')) {
            int PlusLine = Take().Line;
            if (Tok_.Kind != TTokenKind::String)
                throw ELayoutError(PlusLine, "expected a string after '+', found " + Describe(Tok_));
            Out += Take().Text;
        }
        return Out;
    }

    TLayoutSet ParseSet()
    {
        // Kept for the unterminated case, where the current token would only point to the end of
        // the text.
        int Open = Take().Line;
        TLayoutSet Set;
        // The empty set is handled apart because the loop demands an identifier on each round; for
        // the same reason a comma before the ']' is refused.
        if (Tok_.IsSymbol(']')) {
            Advance();
            return Set;
        }
        for (;;) {
            if (Tok_.Kind == TTokenKind::End)
                throw ELayoutError(Open, "unterminated set");
            if (Tok_.Kind != TTokenKind::Ident)
                throw ELayoutError(Tok_.Line, "a set holds identifiers, found " + Describe(Tok_));
            Set.Items.push_back(Take().Text);
            if (Tok_.IsSymbol(']')) {
                Advance();
                return Set;
            }
            if (Tok_.Kind == TTokenKind::End)
                throw ELayoutError(Open, "unterminated set");
            if (!Tok_.IsSymbol(','))
                throw ELayoutError(Tok_.Line, "expected ',' or ']' in a set, found " + Describe(Tok_));
            Advance();
        }
    }

    // Items are separated by space alone: ('a' 'b') holds two strings, ('a' + 'b') holds one, and
    // () is an empty list. A comma is an error.
    TLayoutStrings ParseStringList()
    {
        int Open = Take().Line;
        TLayoutStrings List;
        for (;;) {
            if (Tok_.IsSymbol(')')) {
                Advance();
                return List;
            }
            if (Tok_.Kind == TTokenKind::End)
                throw ELayoutError(Open, "unterminated list");
            if (Tok_.Kind != TTokenKind::String)
                throw ELayoutError(Tok_.Line, "a list holds strings, found " + Describe(Tok_));
            List.Items.push_back(ParseStringSum());
        }
    }

    static constexpr int MaxDepth = 100;

    TLexer Lexer_;
    TToken Tok_;
    // Number of objects currently open, the root included.
    int Depth_ = 0;
};

} // namespace

TLayoutObject ParseLayout(std::string_view Text)
{
    return TParser(Text).ParseRoot();
}
