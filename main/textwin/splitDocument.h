#pragma once
// The split workflow of the text window: the term check over parts Irowake2 with its split-run
// preparation (first run: the document cut into parts and the count confirmed; later run: the outputs
// of the last run become the inputs), the part chooser cmbPara, the split statistics, and the part
// shown in the document box: written back to its part file before anything loads part files into the
// box, and merged back into the whole document before splitting is turned off, before a save and
// before an unsplit run.
//
// It holds no window: the document box and the lists are models, and what only a window has (the
// pump, the stop request, the progress bar, the chooser, which list shows, the split and join windows
// and the confirmation) comes through SplitWindow, so tests drive the whole workflow without one.
//
// Which part files belong to the document in the box: only those this object cut since the last open
// or save. Part files found in the work folder otherwise (left by an earlier session, or cut from a
// text the user has since changed) are cut anew from the box instead of being taken for its parts.

#include "main/engine/hitScanLoop.h"
#include "main/textwin/mdlPara.h"
#include "platform/richtext/savedcost.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class HitEngine;

namespace grid {
class GridModel;
}
namespace host {
class Prompter;
}
namespace richtext {
class RichTextBox;
}

// What the text window lends the split workflow.
class SplitWindow {
public:
    enum class List { Occurrences, Terms };  // vaSpread1, vaSpread2

    virtual ~SplitWindow() = default;

    // Lets the window process pending messages (throttled by the window).
    virtual void pump() {}
    // Takes at once, unthrottled, the input that waits for the window: a key or click the window system
    // queued while the run was busy (writing a file) reaches the window before the run decides that
    // nobody asked it to stop.
    virtual void takePendingInput() {}
    // The stop request gblnAbort (中止, Esc) and its clearing. The window clears it when a run starts
    // and keeps 中止 on for the whole run (its run guard); a run clears it only once it has been answered.
    virtual bool abortRequested() const { return false; }
    virtual void clearAbort() {}
    // While a run works, before it first changes the document box: the view stops following the box
    // until the run ends (the run guard of a run over parts leaves it as it is until then, so that a run
    // that ends before has nothing to lay out again). Nothing outside runs.
    virtual void freezeView() {}
    // The progress bar: its maximum (the minimum is 0), and its value.
    virtual void setProgressMaximum(int32_t maximum) { (void)maximum; }
    virtual void setProgressValue(int32_t value) { (void)value; }
    // The dictionary path shown in Label1.
    virtual QString dictionaryLabel() const = 0;
    // The run last started by the run buttons while splitting is on (frmRichMode::RunKind).
    virtual int16_t runKind() const { return 0; }
    // What the last scan covered: glngSelOffset and glngTextChars of the window.
    virtual void scanned(int32_t selOffset, int32_t textChars) { (void)selOffset, (void)textChars; }

    // The part chooser cmbPara: its entries, replaced by "1" .. parts (0 empties it) with none chosen;
    // the chosen entry, set without the chooser's own event (-1: none); shown or hidden.
    virtual int chooserCount() const = 0;
    virtual void setChooserParts(int parts) = 0;
    virtual int chooserIndex() const = 0;
    virtual void setChooserIndex(int index) = 0;
    virtual void setChooserVisible(bool visible) = 0;
    virtual bool chooserVisible() const = 0;

    // A list shown or hidden; showCheckLists(): both shown, the used-term list in front.
    virtual void setListVisible(List list, bool visible) = 0;
    virtual void showCheckLists() = 0;

    // The split window frmMain while a first run cuts the document, and the join window frmMerge.
    virtual std::unique_ptr<ParaProgress> showSplitProgress() { return std::make_unique<ParaProgress>(); }
    virtual std::unique_ptr<ParaProgress> showMergeProgress() { return std::make_unique<ParaProgress>(); }
    // The confirmation frmStartMes of a part count: StartCancel or StartOk (also when the user closed
    // it or never answered).
    virtual int16_t confirmSplit(int32_t parts) = 0;
};

class SplitDocument {
public:
    // Everything must outlive the object; the engine's configuration is the program's.
    //   workFolder: the work folder (Rich_WorkFolder), asked for at every use since the data folder
    //               can change while the window is open.
    SplitDocument(HitEngine &engine, host::Prompter &prompter, richtext::RichTextBox &RichTextBox1,
                  grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, SplitWindow &window);
    SplitDocument(const SplitDocument &) = delete;
    SplitDocument &operator=(const SplitDocument &) = delete;

    // The term check over parts (the window holds its run lock around it).
    void Irowake2();

    // The split-run preparation shared by the runs over parts: writes the shown part back, saves the
    // box to Work.rtf, then a first run cuts the box into parts and asks for confirmation, a later run
    // says so and takes the outputs of the last run as its inputs. False when the run must end (Cancel,
    // or a failure the user has been told of).
    bool prepareSplitRun();

    // The stop request of a run over parts, looked at after each hit or row, before each part starts,
    // between the files of a part (answerPendingStop) and when the run ends (StopAnsweredAtEnd): when
    // the user has pressed 中止 or Esc since the last look, the stop question asks whether to end every
    // part (Yes: mblnStopAll, All) or the part in hand (No: Text; before a part or between its files,
    // the parts go on with the next, as the part in hand has ended already). The answered request is
    // cleared there and nowhere else, so a press made at any moment of the run is asked about. None
    // when there was no press.
    ScanStop answerStopRequest();
    // The same look with the input still waiting taken first: a run over parts looks so between a
    // part's files, which for a part of one long line take a while each, and once its last part is
    // saved, before it shows part 1 again. A press made while a file was written is asked about then,
    // not only after the part's other files are written and part 1 is read back. The part has ended
    // already, so the answer ends at most the parts still to come.
    ScanStop answerPendingStop();

    // Held by a run over parts for its whole course: a press that no look answered (made as the run
    // ended, also one that came before a failure ended the run) is asked about when the run ends, the
    // input still waiting taken first. Yes and No then end nothing more, but the user has an answer and
    // no request outlives the run.
    class StopAnsweredAtEnd {
    public:
        explicit StopAnsweredAtEnd(SplitDocument &split) : split_(split) {}
        ~StopAnsweredAtEnd() { split_.answerPendingStop(); }
        StopAnsweredAtEnd(const StopAnsweredAtEnd &) = delete;
        StopAnsweredAtEnd &operator=(const StopAnsweredAtEnd &) = delete;

    private:
        SplitDocument &split_;
    };

    // cmbPara click or change: shows part index + 1 with its lists, after writing the shown part back.
    void cmbPara_Click(int index);

    // True while the box shows a part of the document this object cut since the last open or save.
    bool showsPart() const { return shownPart_ > 0; }
    // The part in the box (1-based), 0 when the box holds the whole document.
    int shownPart() const { return shownPart_; }

    // What the parts other than the one shown cost saved (savedcost.h), as their files hold them, for a
    // paste into the shown part to be priced with the whole document; none when no part is shown. Each
    // part is tallied as it is cut and as it is written, so a paste reads no part file.
    std::optional<richtext::SavedCost> otherPartsCost() const;

    // How a load or a write of a part treats the window's pending input. A run, which holds the window
    // locked, lets the window take it meanwhile, so that a stop pressed then is heard then and not only
    // once the part is in; the part chooser, outside runs, keeps it for afterwards.
    enum class PendingInput { Kept, Taken };

    // Writes the part in the box to its output t<k>.rtf, so that the next load of part files sees
    // every edit. True when no part is shown. False when the write failed; the user has been told.
    // A run lets the window take its input while the part is written (input Taken), and a stop pressed
    // meanwhile is asked about at once; the part is written whole whatever the answer.
    bool writeBackShownPart(PendingInput input = PendingInput::Kept);

    // What becomes of the lists of the shown part when the parts are joined: emptied, or kept with every
    // occurrence moved to where it now stands in the whole document (a save keeps what it saved).
    enum class JoinedLists { Emptied, Kept };

    // While a part is shown: writes it back, joins all parts into the box (frmMerge shows the join),
    // removes the part files as opening a document does, empties both lists or keeps them (lists) and
    // hides and empties the chooser. True when no part is shown. False when the join failed: the box
    // keeps the part and the part files stay; the user has been told only when tellUser is set (the
    // save says it in its own words).
    bool mergeBack(bool tellUser = true, JoinedLists lists = JoinedLists::Emptied);

    // Opening or saving removed the part files, and an unsplit term check removes them: the document
    // in the box is whole again and the next split run cuts it.
    void partsRemoved();

    // For the runs over parts that load parts themselves (unification, translated words) and the part
    // chooser: part into the box, its output t<k>.rtf when it exists else its input d<k>.rtf, after
    // which the box counts as showing it (no write-back first). False, the box unchanged, when neither
    // can be read.
    bool loadPart(int part, PendingInput input = PendingInput::Kept);
    // The part in the box to its output t<k>.rtf and its lists to s<k>.sp1 and s<k>.sp2, as every run over
    // parts ends a part, with a look at the stop before each file (answerPendingStop). A file that
    // cannot be written is told the user and gives false: the run ends.
    bool savePart(int part);
    // The lists of part from s<k>.sp1 and s<k>.sp2, shown as the part chooser shows them: the list of
    // the last run kind (the occurrence list after translated words, else the used-term list) when the
    // part has the file, both hidden when it lacks one. A list whose file is missing or unreadable is
    // emptied, so that no other part's rows stand for this part's.
    void loadPartLists(int part);

    // The occurrence list of part k from s<k>.sp1 into a grid that is not on screen.
    enum class PartLoad { Missing, Loaded, Unreadable };
    PartLoad loadPartOccurrences(int k, grid::GridModel &into) const;

    QString workFolder() const;

    ParaState para;             // the state of mdlPara: part count, confirmation answer, statistics
    bool mblnStopAll = false;   // the user asked to end all parts
    int16_t mintMsgAnswer = 0;  // answer of the last message box of a run (host::Answer)

private:
    class PartScan;

    // Between the pieces of a file a run writes: the window takes its input and a stop pressed meanwhile
    // is asked about at once.
    void askStopWhileWritten();
    bool firstRun();
    bool laterRun(int count);
    bool laterRunApplies() const;
    bool scanPart(int part);  // false: the run ends
    // lastSavedPart: the last part whose text and lists this run saved (0: none).
    void endRun(int lastSavedPart);
    bool tellWriteFailure(const QString &path);
    // Adds partStart to the start of every row of the occurrence list.
    void moveOccurrences(int32_t partStart);
    QByteArray boxFingerprint() const;
    // The box, just written to part's file, tallied as that part.
    void tallyShownAs(int part);

    HitEngine &engine_;
    host::Prompter &prompter_;
    richtext::RichTextBox &box_;
    grid::GridModel &vaSpread1_;
    grid::GridModel &vaSpread2_;
    SplitWindow &window_;

    bool owned_ = false;  // the part files in the work folder were cut by this object from this document
    int shownPart_ = 0;
    QByteArray uncutBox_;  // the box's RTF digest when a cancelled confirmation left it whole
    // What each part's file costs saved, part k at k - 1; a part not tallied yet (none is, once cut by
    // this object) is read once when first asked for.
    mutable std::vector<std::optional<richtext::SavedCost>> partCosts_;
};
