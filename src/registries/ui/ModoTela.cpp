/*
 * Applies browse or edit mode to a window. It walks all descendant widgets, sorts each into a
 * TipoControle by its Qt class and by whether it carries the "campo" property, and asks EstadoModo
 * in ModoFormulario what to do given the mode, the "tag" property and the object name. The
 * answer's enable state, base colour and clearing are then applied to the widget. PassoDeCampo
 * separately turns a key press into a step between fields.
 */
#include "registries/ui/ModoTela.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include "registries/core/ModoFormulario.h"

namespace {

// The order of the checks matters: QDateEdit is tested before its base QAbstractSpinBox, and the
// three button types are told apart before any generic fallback.
TipoControle tipoDe(QWidget* w) {
    const bool dados = w->property("campo").isValid();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // the line edit inside a combo box or a spin box follows its owner
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            return TipoControle::Outro;
        // A bound line edit is EditDados whatever its input mask; the mask decides only for
        // unbound ones.
        if (dados) return TipoControle::EditDados;
        return e->inputMask().isEmpty() ? TipoControle::Edit : TipoControle::EditMascara;
    }
    if (qobject_cast<QComboBox*>(w)) return dados ? TipoControle::ComboDados : TipoControle::Combo;
    if (qobject_cast<QDateEdit*>(w)) return dados ? TipoControle::DataCalendario : TipoControle::Data;
    // An unbound spin box counts as Outro and is left out of the mode altogether.
    if (qobject_cast<QAbstractSpinBox*>(w)) return dados ? TipoControle::NumeroCalc : TipoControle::Outro;
    if (qobject_cast<QCheckBox*>(w)) return TipoControle::CaixaMarcacao;
    if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return TipoControle::Memo;
    if (qobject_cast<QToolButton*>(w)) return TipoControle::BotaoRapido;
    if (qobject_cast<QTableView*>(w)) return TipoControle::Grade;
    if (qobject_cast<QPushButton*>(w)) return TipoControle::BotaoBit;
    return TipoControle::Outro;
}

QColor cor(CorControle c) {
    switch (c) {
        // White and face follow the application palette, so they match the current style. Every
        // other colour comes as a fixed RGB from CorRgb.
        case CorControle::Branco: return QApplication::palette().color(QPalette::Base);
        case CorControle::Face: return QApplication::palette().color(QPalette::Button);
        default: return QColor::fromRgb(CorRgb(c));
    }
}

}  // namespace

void AplicaModo(QWidget* janela, bool edicao) {
    if (!janela) return;
    // findChildren searches recursively, so controls inside panels and tab pages are included.
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->property("semModo").toBool()) continue;
        const TipoControle tipo = tipoDe(w);
        if (tipo == TipoControle::Outro) continue;
        const EstadoControle e = EstadoModo(edicao, tipo, w->property("tag").toInt(), w->objectName());
        // An untouched control keeps its enable state, colour and contents.
        if (!e.tocado) continue;
        w->setEnabled(e.habilitado);
        if (e.cor) {
            // Only the Base role changes, which is the background of the input area.
            QPalette p = w->palette();
            p.setColor(QPalette::Base, cor(*e.cor));
            w->setPalette(p);
        }
        if (e.limpa) {
            if (auto* l = qobject_cast<QLineEdit*>(w)) l->clear();
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->clear();
            else if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
        }
        // Index -1 leaves the combo box with no item selected.
        if (e.limpaSelecao)
            if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(-1);
    }
}

void AplicaModoConsulta(QWidget* janela) { AplicaModo(janela, false); }

void AplicaModoEdicao(QWidget* janela) { AplicaModo(janela, true); }

int PassoDeCampo(const QEvent* evento, bool setas) {
    if (evento->type() != QEvent::KeyPress) return 0;
    const int tecla = static_cast<const QKeyEvent*>(evento)->key();
    // Return, Enter and, when setas is true, Down give +1. Up gives -1 only when setas is true.
    // Every other key, and every event that is not a key press, gives 0.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || (setas && tecla == Qt::Key_Down)) return 1;
    if (setas && tecla == Qt::Key_Up) return -1;
    return 0;
}
