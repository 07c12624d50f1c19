// SPDX-License-Identifier: MIT
// The stored form of the demo's main window, read at start-up.
#include "demo/frmZRKPageControl.h"

namespace zrk {

const std::string_view ZRKPageControlFormText = R"(object frmZRKPageControl: TfrmZRKPageControl
  Left = 364
  Top = 212
  ActiveControl = pg
  Caption = 'ZRKPageControl demo'
  ClientHeight = 445
  ClientWidth = 558
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 409
    Top = 354
    Width = 35
    Height = 13
    Caption = 'OffsetX'
  end
  object Label2: TLabel
    Left = 409
    Top = 401
    Width = 35
    Height = 13
    Caption = 'OffsetY'
  end
  object Label3: TLabel
    Left = 10
    Top = 401
    Width = 57
    Height = 13
    Caption = 'TabBKColor'
  end
  object Label4: TLabel
    Left = 121
    Top = 401
    Width = 41
    Height = 13
    Caption = 'HotColor'
  end
  object Label5: TLabel
    Left = 121
    Top = 353
    Width = 56
    Height = 13
    Caption = 'Pages color'
  end
  object Label6: TLabel
    Left = 10
    Top = 353
    Width = 59
    Height = 13
    Caption = 'Control color'
  end
  object Label7: TLabel
    Left = 296
    Top = 355
    Width = 50
    Height = 13
    Caption = 'TabHeight'
  end
  object ZRKCheckBox1: TZRKCheckBox
    Left = 409
    Top = 259
    Width = 103
    Height = 17
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'CtlXP'
    TabOrder = 0
    OnChange = ZRKCheckBox1Change
  end
  object ZRKComboBox1: TZRKComboBox
    Left = 409
    Top = 55
    Width = 140
    Height = 21
    Color = clWhite
    Style = csDropDownList
    TabOrder = 1
    OnChange = ZRKComboBox1Change
    Items.Strings = (
      'tsTabs'
      'tsButtons'
      'tsFlatButtons'
      'tsSquareTabs'
      'tsNetTabs')
  end
  object ZRKComboBox2: TZRKComboBox
    Left = 409
    Top = 83
    Width = 140
    Height = 21
    Color = clWhite
    Style = csDropDownList
    TabOrder = 2
    OnChange = ZRKComboBox1Change
    Items.Strings = (
      'Clear'
      '1 Item'
      '3 Items'
      '8 items'
      '15 items')
  end
  object ZRKButton1: TZRKButton
    Left = 410
    Top = 20
    Width = 95
    Height = 25
    Caption = 'Options'
    TabOrder = 4
    OnClick = ZRKButton1Click
  end
  object ZRKComboBox3: TZRKComboBox
    Left = 409
    Top = 112
    Width = 140
    Height = 21
    Color = clWhite
    Style = csDropDownList
    TabOrder = 3
    OnChange = ZRKComboBox1Change
    Items.Strings = (
      'tpTop'
      'tpBottom'
      'tpLeft'
      'tpRight')
  end
  object ZRKCheckBox2: TZRKCheckBox
    Left = 409
    Top = 142
    Width = 81
    Height = 17
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'MultiLine'
    MultiLine = False
    TabOrder = 5
    OnChange = ZRKCheckBox2Change
  end
  object ZRKCheckBox3: TZRKCheckBox
    Left = 409
    Top = 166
    Width = 97
    Height = 17
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'RaggedRight'
    MultiLine = False
    TabOrder = 6
    OnChange = ZRKCheckBox2Change
  end
  object ZRKColorComboBox1: TZRKColorComboBox
    Left = 10
    Top = 417
    Width = 97
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 10
    OnSelect = ZRKColorComboBox1Select
  end
  object ZRKColorComboBox2: TZRKColorComboBox
    Left = 121
    Top = 417
    Width = 97
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 11
    OnSelect = ZRKColorComboBox2Select
  end
  object ZRKColorComboBox3: TZRKColorComboBox
    Left = 121
    Top = 369
    Width = 101
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 12
    OnSelect = ZRKColorComboBox3Select
  end
  object ZRKCheckBox4: TZRKCheckBox
    Left = 409
    Top = 286
    Width = 136
    Height = 27
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'Active Page'#13#10'ParentBackground'
    TabOrder = 13
    OnChange = ZRKCheckBox4Change
  end
  object ZRKCheckBox5: TZRKCheckBox
    Left = 409
    Top = 189
    Width = 104
    Height = 36
    Alignment.Alignment = agTopLeft
    Alignment.Spacing = 4
    Caption = 'Active Page enabled'
    TabOrder = 14
    OnChange = ZRKCheckBox5Change
  end
  object ZRKColorComboBox4: TZRKColorComboBox
    Left = 10
    Top = 369
    Width = 97
    Height = 21
    Color = clWhite
    Options = [coDefaultColors, coSystemColors, coAllowAnyColor, coAllowDialog]
    TabOrder = 15
    OnSelect = ZRKColorComboBox4Select
  end
  object ImageList1: TImageList
    BkColor = clPurple
    Masked = False
  end
end
)";

} // namespace zrk
