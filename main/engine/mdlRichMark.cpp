// Clearing marks and marking hits in a document box.
#include "main/engine/mdlRichMark.h"

#include "main/config/config.h"
#include "main/engine/mdlHit.h"
#include "main/engine/qbColor.h"
#include "platform/richtext/richtextbox.h"

void Rich_ClearSelFont(const MainConfig &config, richtext::RichTextBox &box)
{
    box.setSelColor(*QBColor(0));
    box.setSelUnderline(false);
    if (config.gblnUseBoldItalic()) {
        box.setSelBold(false);
        box.setSelItalic(false);
    }
}

void Rich_ClearAllFont(const MainConfig &config, richtext::RichTextBox &box)
{
    box.select(0, box.TextLength());
    Rich_ClearSelFont(config, box);
}

void Rich_SetClassStyle(const MainConfig &config, richtext::RichTextBox &box, int16_t irowakeId)
{
    if (irowakeId < 0 || irowakeId >= MainConfig::kClasses)
        return;
    const auto k = static_cast<std::size_t>(irowakeId);
    if (const auto colour = QBColor(config.gintClrIrowake()[k]))
        box.setSelColor(*colour);
    box.setSelUnderline(config.gintUdlIrowake()[k] != 0);
    if (config.gblnUseBoldItalic()) {
        box.setSelBold(config.gintBldIrowake()[k] != 0);
        box.setSelItalic(config.gintItcIrowake()[k] != 0);
    }
}

int16_t Rich_MarkHit(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
{
    frmHitBuff &buff = engine.hitBuff();
    box.select(buff.start() + glngSelOffset - 1, static_cast<int>(buff.txtMidashi.Text.size()));
    const int16_t irowakeId =
        engine.Hit_ClassifyHit([&box](richtext::RichTextBox &rtbOrgRTF) { rtbOrgRTF.setTextRTF(box.SelRTF()); });
    Rich_SetClassStyle(engine.config(), box, irowakeId);
    return irowakeId;
}
