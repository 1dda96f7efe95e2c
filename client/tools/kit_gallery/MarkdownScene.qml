import QtQuick
import Tandrel.Widgets

// Every block and inline style of the markdown subset.
SceneBase {
    id: root

    heading: "Markdown"

    MarkdownRenderer {
        width: Math.min(parent.width, 720)
        text: "# 先别急，我们一起拆\n## 第二级标题\n### 第三级标题\n#### 第四级标题\n"
              + "这一步只要 **五分钟**，做完就给自己 *一点奖励*，~~不用一口气做完~~。\n"
              + "***特别重要*** 与 ___同样重要___，还有 `代码片段` 和标签 #专注 #deepWork。\n"
              + "\n\n\n"
              + "- 打开文档\n  - 先写标题\n    - 再写第一句\n- 列出三个要点\n"
              + "1. 深呼吸\n2. 打开电脑\n"
              + "- [x] 已完成的一步\n- [ ] 还没做的一步\n"
              + "---\n"
              + "```js\nconst step = 1;\nconsole.log('再小的一步也是前进 ' + step);\n```\n"
              + "![示意图](https://invalid.example/none.png)\n"
              + "最后一行普通文字 🙂"
    }
}
