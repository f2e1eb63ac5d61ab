/*
 * Parses the scanner's tokens with one function per rule: Parse counts layers, Layer reads a
 * layer's attributes and body, LayerInfoNumbers dispatches numeric operations by the operator that
 * follows them, and Path reads one path from its move to its painting operator. Each rule pulls
 * tokens through Next and uses Operands to gather the numbers before an operator, capping their
 * count so an overlong run fails at once. Actions fire as soon as an operator is seen, so a later
 * syntax error does not take back colours or points already handed over.
 */
#include "Illustrator/IM_PageParser.h"

#include "Illustrator/IM_Decimal.h"
#include "Illustrator/IM_PageActions.h"
#include "Illustrator/IM_PageScanner.h"

namespace {

constexpr int kIM_Stroke = 0;
constexpr int kIM_Fill = 1;

// Expects at least four values; callers check the count before calling.
IM_CMYK IM_CmykOf(const std::vector<float>& v)
{
    return IM_CMYK(IM_FractionToByte(v[0]), IM_FractionToByte(v[1]), IM_FractionToByte(v[2]),
                   IM_FractionToByte(v[3]));
}

// Gray is a lightness, so black is its complement: gray 0.25 gives k = 0.75 x 255 = 191.
IM_CMYK IM_GrayOf(float gray)
{
    return IM_CMYK(0, 0, 0, IM_FractionToByte(1.0 - double(gray)));
}

} // namespace

IM_PageParser::IM_PageParser(IM_PageScanner& scanner, IM_PageActions& actions)
    : m_scanner(scanner), m_actions(actions)
{
}

IM_PageToken IM_PageParser::Next()
{
    return m_scanner.Next();
}

// Numbers up to the next operator; more than `most` cannot fit any rule.
bool IM_PageParser::Operands(std::vector<float>& values, IM_PageToken& after, size_t most)
{
    for (;;) {
        // The first token that is not a number is handed back in `after` for the caller to
        // dispatch.
        after = Next();
        if (after.code != kIM_Float)
            return true;
        // With most 4, the fifth number fails before it is stored.
        if (values.size() >= most)
            return false;
        values.push_back(after.value);
    }
}

IM_PageParser::Result IM_PageParser::Parse()
{
    // Layer consumes its own end tags, so the count only decides which end token accepts the
    // section.
    int layers = 0;
    for (;;) {
        const IM_PageToken token = Next();
        if (token.code == kIM_BeginLayerTag) {
            if (!Layer())
                return kSyntaxError;
            ++layers;
            continue;
        }
        // The innermost layer rule accepts at its trailer; a section without
        // layers is accepted at its end.
        if (token.code == kIM_PageTrailer && layers > 0)
            return kAccepted;
        if (token.code == kIM_End && layers == 0)
            return kAccepted;
        return kSyntaxError;
    }
}

bool IM_PageParser::Layer()
{
    std::vector<float> attributes;
    IM_PageToken token;
    // The attribute list needs 11 to 13 numbers before the begin-layer operator.
    if (!Operands(attributes, token, 13) || attributes.size() < 11 || token.code != kIM_BeginLayer)
        return false;
    for (;;) {
        token = Next();
        switch (token.code) {
        case kIM_EndLayer:
            // The end-layer operator must be followed directly by the end-layer tag, else the
            // layer fails.
            return Next().code == kIM_EndLayerTag;
        // Bare path operators between paths change nothing.
        case kIM_NewPath:
        case kIM_ClosePath:
            break;
        case kIM_Group:
            m_actions.SetInGroup(1);
            break;
        case kIM_Ungroup:
            m_actions.SetInGroup(0);
            break;
        case kIM_Float:
            // Operands come before their operator, so the number already read is handed on as the
            // first operand.
            if (!LayerInfoNumbers(token))
                return false;
            break;
        default:
            return false;
        }
    }
}

bool IM_PageParser::LayerInfoNumbers(const IM_PageToken& first)
{
    std::vector<float> v{first.value};
    IM_PageToken op;
    // Seven is the most any operation here takes: four CMYK values plus three RGB values.
    if (!Operands(v, op, 7))
        return false;
    const size_t n = v.size();
    switch (op.code) {
    case kIM_ContourColor:
    case kIM_FillColor:
        if (n != 4)
            return false;
        m_actions.SetColor(op.code == kIM_FillColor ? kIM_Fill : kIM_Stroke, IM_CmykOf(v), nullptr);
        return true;
    case kIM_ContourColorRGB:
    case kIM_FillColorRGB: {
        if (n != 7)
            return false;
        // The RGB fractions are the last three values and the first four still give the CMYK
        // colour; "0 0 0 0 1 0.5 0" gives RGB 255, 127, 0.
        const CM_RGBA rgba(IM_FractionToByte(v[4]), IM_FractionToByte(v[5]), IM_FractionToByte(v[6]), 255);
        m_actions.SetColor(op.code == kIM_FillColorRGB ? kIM_Fill : kIM_Stroke, IM_CmykOf(v), &rgba);
        return true;
    }
    case kIM_GrayTintFill:
    case kIM_GrayTintStroke:
        if (n != 1)
            return false;
        m_actions.SetColor(op.code == kIM_GrayTintFill ? kIM_Fill : kIM_Stroke, IM_GrayOf(v[0]), nullptr);
        return true;
    case kIM_LineWidth:
        if (n != 1)
            return false;
        m_actions.SetLineWidth(v[0]);
        return true;
    case kIM_FillRule:
        // The fill rule is checked for its one operand but has no action.
        return n == 1;
    case kIM_MoveTo:
        // A move starts a path; the path rule consumes tokens through its painting operator.
        return n == 2 && Path(v[0], v[1]);
    default:
        return false;
    }
}

bool IM_PageParser::Path(double x, double y)
{
    // Each path starts from an empty point list, with its move point as the first anchor.
    m_actions.ClearPath();
    m_actions.AddPoint(x, y, true);
    IM_PageToken token;
    for (;;) {
        token = Next();
        if (token.code != kIM_Float)
            break;
        std::vector<float> v{token.value};
        IM_PageToken op;
        // Six is the full curve's count, the most any segment takes.
        if (!Operands(v, op, 6))
            return false;
        const size_t n = v.size();
        switch (op.code) {
        case kIM_LineTo_l:
        case kIM_LineTo_L:
            if (n != 2)
                return false;
            m_actions.AddPoint(v[0], v[1], true);
            break;
        case kIM_CurveTo_c:
        case kIM_CurveTo_C:
            if (n != 6)
                return false;
            m_actions.AddPoint(v[0], v[1], false);
            m_actions.AddPoint(v[2], v[3], false);
            m_actions.AddPoint(v[4], v[5], true);
            break;
        case kIM_CurveTo_v:
            if (n != 4)
                return false;
            // A v curve uses the current point as its first control point.
            m_actions.AddCurrentPoint(false);
            m_actions.AddPoint(v[0], v[1], false);
            m_actions.AddPoint(v[2], v[3], true);
            break;
        case kIM_CurveTo_y:
            if (n != 4)
                return false;
            m_actions.AddPoint(v[0], v[1], false);
            m_actions.AddPoint(v[2], v[3], false);
            // A y curve repeats its end point as the second control point, so that point is added
            // twice.
            m_actions.AddPoint(v[2], v[3], true);
            break;
        default:
            return false;
        }
    }
    // An optional gradient may stand between the segments and the painting operator: a bracketed
    // name, then exactly ten numbers and the gradient-data operator. Only the first four (origin,
    // angle and length) are passed on.
    if (token.code == kIM_BeginGrad) {
        const IM_PageToken name = Next();
        if (name.code != kIM_PChar)
            return false;
        std::vector<float> v;
        IM_PageToken op;
        if (!Operands(v, op, 10) || v.size() != 10 || op.code != kIM_GradData)
            return false;
        m_actions.ApplyGradient(name.text, v[0], v[1], v[2], v[3]);
        // The painting operator comes after the gradient.
        token = Next();
    }
    switch (token.code) {
    // Close and Close_S draw the outline (pen type 4), filled or not; ClosePath fills with no
    // outline; NewPath ends the path without finishing it.
    case kIM_Close:
        m_actions.SetPenType(4);
        m_actions.FinishPath(true);
        return true;
    case kIM_Close_S:
        m_actions.SetPenType(4);
        m_actions.FinishPath(false);
        return true;
    case kIM_NewPath:
        return true;
    case kIM_ClosePath:
        m_actions.SetPenType(0);
        m_actions.FinishPath(true);
        return true;
    default:
        return false;
    }
}
